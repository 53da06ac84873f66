#include "engine/slicing/Slicer.h"

#include "engine/physics/FixedPoint.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/slicing/Sliceable2D.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine {
namespace {

using namespace ClipperLib;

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

size_t HashPoint(const IntPoint& p) {
    uint64_t h = static_cast<uint64_t>(p.X) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(p.Y) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h ^ (h >> 29));
}

struct PointHash {
    size_t operator()(const IntPoint& p) const { return HashPoint(p); }
};

// Whether some point occurs twice: one pass over an open-addressed table.
bool HasRepeatedPoint(const Path& path) {
    size_t size = 16;
    while (size < 2 * path.size()) size *= 2;
    std::vector<uint32_t> slots(size, 0);  // index + 1 of the point held, 0: free
    for (size_t i = 0; i < path.size(); ++i) {
        for (size_t s = HashPoint(path[i]) & (size - 1);; s = (s + 1) & (size - 1)) {
            if (slots[s] == 0) {
                slots[s] = static_cast<uint32_t>(i + 1);
                break;
            }
            if (path[slots[s] - 1] == path[i]) return true;
        }
    }
    return false;
}

// A region may come back touching itself at a vertex (two lobes joined at one
// point, where the knife meets the outline at a vertex). Each closed loop
// between two visits of the same point is a region of its own.
void SplitAtTouchingPoints(const Path& path, Paths& out) {
    if (!HasRepeatedPoint(path)) {
        out.push_back(path);
        return;
    }
    std::unordered_map<IntPoint, size_t, PointHash> onLoop;
    Path loop;
    for (const IntPoint& p : path) {
        auto [it, fresh] = onLoop.try_emplace(p, loop.size());
        if (fresh) {
            loop.push_back(p);
            continue;
        }
        // The points since the earlier visit close a loop: split it off.
        size_t from = it->second;
        Path closed(loop.begin() + static_cast<std::ptrdiff_t>(from), loop.end());
        for (size_t k = from + 1; k < loop.size(); ++k) onLoop.erase(loop[k]);
        loop.resize(from + 1);
        if (closed.size() >= 3) out.push_back(std::move(closed));
    }
    if (loop.size() >= 3) out.push_back(std::move(loop));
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
    // Clipper's own strictly-simple pass compares every vertex with every
    // other; the split below finds the same touching points in one pass.
    clipper.PreserveCollinear(true);
    clipper.AddPath(subject, ptSubject, true);
    clipper.AddPath(Knife(a, b, tol.knifeHalfWidth), ptClip, true);
    Paths touching;
    if (!clipper.Execute(ctDifference, touching, pftNonZero, pftNonZero)) return out;
    Paths solution;
    for (const auto& path : touching) SplitAtTouchingPoints(path, solution);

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

Slicer::Slices Slicer::SliceAll(glm::vec2 a, glm::vec2 b, const std::vector<GameObject*>& candidates) {
    Slices out;
    // Pieces share their parent: its inverse is made once, not per piece.
    const GameObject* parentSeen = nullptr;
    glm::mat3 parentInverse(1.f);
    for (GameObject* g : candidates) {
        if (!g || g->IsDestroyRequested() || !g->activeInHierarchy() || !g->GetComponent<Sliceable2D>()) continue;
        auto* collider = g->GetComponent<PolygonCollider2D>();
        if (!collider || collider->points.empty()) continue;
        if (g->parent() != parentSeen || !parentSeen) {
            parentSeen = g->parent();
            parentInverse = parentSeen ? glm::inverse(parentSeen->WorldMatrix()) : glm::mat3(1.f);
        }
        // Cut in the piece's own coordinates so its transform carries over.
        glm::mat3 toLocal = glm::inverse(g->LocalMatrix()) * parentInverse;
        glm::vec2 la(toLocal * glm::vec3(a, 1.f)), lb(toLocal * glm::vec3(b, 1.f));
        // The segment is moved onto the points rather than the points onto it: a piece it misses costs no copy.
        auto regions = CutPolygon(collider->points, la - collider->offset, lb - collider->offset);
        for (auto& region : regions)
            for (auto& p : region) p += collider->offset;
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
            out.pieces.push_back(piece);
        }
        GameObject::Destroy(g);
        out.cut.push_back(g);
    }
    return out;
}

}  // namespace engine
