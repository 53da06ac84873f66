#include "engine/slicing/Slicer.h"

#include "engine/physics/FixedPoint.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/slicing/Sliceable2D.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using namespace ClipperLib;

std::vector<GameObject*> lastPieces;

Path ToPath(const std::vector<glm::vec2>& poly) {
    Path p;
    p.reserve(poly.size());
    for (auto& v : poly) p.push_back(fixedpoint::ToInt(v));
    return p;
}

// The knife: a thin rectangle along the segment, in fixed point.
Path Knife(glm::dvec2 a, glm::dvec2 b, double halfWidth) {
    glm::dvec2 d = b - a;
    double len = std::sqrt(d.x * d.x + d.y * d.y);
    glm::dvec2 n = glm::dvec2(-d.y, d.x) / len * halfWidth;
    auto I = [](glm::dvec2 p) {
        return IntPoint(static_cast<cInt>(std::llround(p.x * fixedpoint::kScale)),
                        static_cast<cInt>(std::llround(p.y * fixedpoint::kScale)));
    };
    return {I(a + n), I(b + n), I(b - n), I(a - n)};
}

bool ClearlyOutside(glm::vec2 p, const std::vector<glm::vec2>& poly, const Path& path, double clearance) {
    if (PointInPolygon(fixedpoint::ToInt(p), path) != 0) return false;
    return Physics2D::DistanceToOutline(p, poly) > clearance;
}

}  // namespace

Slicer::Tolerances& Slicer::tolerances() {
    static Tolerances t;
    return t;
}

std::vector<std::vector<glm::vec2>> Slicer::CutPolygon(const std::vector<glm::vec2>& poly, glm::vec2 a, glm::vec2 b) {
    std::vector<std::vector<glm::vec2>> out;
    const Tolerances& tol = tolerances();
    glm::vec2 d = b - a;
    if (poly.size() < 3 || std::sqrt(d.x * d.x + d.y * d.y) <= 2 * tol.endClearance) return out;

    // Cheap reject: the segment's box misses the polygon's box.
    glm::vec2 lo = poly[0], hi = poly[0];
    for (auto& p : poly) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (std::max(a.x, b.x) < lo.x || std::min(a.x, b.x) > hi.x || std::max(a.y, b.y) < lo.y || std::min(a.y, b.y) > hi.y)
        return out;

    Path subject = ToPath(poly);
    // A segment that starts or ends inside (or on) a piece leaves it whole.
    if (!ClearlyOutside(a, poly, subject, tol.endClearance) || !ClearlyOutside(b, poly, subject, tol.endClearance))
        return out;

    double area = std::fabs(Area(subject)) / (fixedpoint::kScale * fixedpoint::kScale);
    double minArea = std::max(tol.minAreaAbsolute, tol.minAreaRelative * area);

    Clipper clipper;
    clipper.StrictlySimple(true);
    clipper.AddPath(subject, ptSubject, true);
    clipper.AddPath(Knife(a, b, tol.knifeHalfWidth), ptClip, true);
    Paths solution;
    if (!clipper.Execute(ctDifference, solution, pftNonZero, pftNonZero)) return out;

    for (auto& path : solution) {
        double regionArea = Area(path) / (fixedpoint::kScale * fixedpoint::kScale);
        // Outer boundaries come back counter-clockwise (positive); holes cannot
        // arise since both ends lie outside. A sliver means the segment only
        // grazed the piece: it stays whole, so no ground is ever lost.
        if (regionArea <= 0) continue;
        if (regionArea <= minArea) return {};
        std::vector<glm::vec2> region;
        region.reserve(path.size());
        for (auto& p : path) region.push_back(fixedpoint::ToFloat(p));
        out.push_back(std::move(region));
    }
    if (out.size() < 2) out.clear();  // only touched
    return out;
}

const std::vector<GameObject*>& Slicer::LastPieces() { return lastPieces; }

std::vector<GameObject*> Slicer::SliceAll(glm::vec2 a, glm::vec2 b, const std::vector<GameObject*>& candidates) {
    std::vector<GameObject*> cut;
    lastPieces.clear();
    for (GameObject* g : candidates) {
        if (!g || g->IsDestroyRequested() || !g->activeInHierarchy() || !g->GetComponent<Sliceable2D>()) continue;
        auto* collider = g->GetComponent<PolygonCollider2D>();
        if (!collider) continue;
        // Cut in the piece's own coordinates so its transform carries over.
        glm::vec2 la = g->InverseTransformPoint(a), lb = g->InverseTransformPoint(b);
        std::vector<glm::vec2> local = collider->points;
        for (auto& p : local) p += collider->offset;
        auto regions = CutPolygon(local, la, lb);
        if (regions.empty()) continue;
        GameObject* parent = g->parent();
        int k = 0;
        for (auto& region : regions) {
            GameObject* piece = GameObject::Create(g->name + "." + std::to_string(++k), parent);
            piece->tag = g->tag;
            piece->layer = g->layer;
            piece->localPosition = g->localPosition;
            piece->localRotation = g->localRotation;
            piece->localScale = g->localScale;
            auto* pc = piece->AddComponent<PolygonCollider2D>();
            pc->points = region;
            for (auto& comp : g->components()) {
                if (comp.get() == collider || comp->IsDestroyRequested()) continue;
                comp->CloneInto(*piece);
            }
            lastPieces.push_back(piece);
        }
        GameObject::Destroy(g);
        cut.push_back(g);
    }
    return cut;
}

}  // namespace engine
