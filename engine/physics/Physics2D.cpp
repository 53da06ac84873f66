/*
 * Keeps a list of the 2D colliders and answers point, segment and ray queries. A collider joins
 * the list in Awake and leaves it in OnDestroy; Raycast walks the list, filters by layer and
 * activity and asks each SegmentHit for a distance. Shapes are stored in local space and
 * transformed on each query, so a moved object needs no update here. Polygon point tests run on
 * Clipper's integers, the other geometry on floats.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/FixedPoint.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// A local static, so the list exists by the first Awake whatever the order of static
// initialisation.
std::vector<Collider2D*>& Registry() {
    static std::vector<Collider2D*> r;
    return r;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Parameter t along p->p+r where it meets q->q+s, or negative.
float SegmentIntersect(glm::vec2 p, glm::vec2 r, glm::vec2 q, glm::vec2 s) {
    // Solves p + t*r = q + u*s. For p (0,0), r (4,0), q (1,-1), s (0,2): rxs is 8, t = 2/8 = 0.25
    // and u = 4/8 = 0.5, a hit a quarter of the way along. Parallel segments count as a miss, even
    // when they overlap.
    float rxs = Cross(r, s);
    if (std::fabs(rxs) < 1e-12f) return -1.f;
    float t = Cross(q - p, s) / rxs;
    float u = Cross(q - p, r) / rxs;
    if (t >= 0.f && t <= 1.f && u >= 0.f && u <= 1.f) return t;
    return -1.f;
}

}  // namespace

void Collider2D::Awake() { Registry().push_back(this); }
// The pointer has to go before the object does, because Raycast dereferences each entry.
void Collider2D::OnDestroy() { Registry().erase(std::remove(Registry().begin(), Registry().end(), this), Registry().end()); }
const std::vector<Collider2D*>& Collider2D::All() { return Registry(); }

void CircleCollider2D::Load(const Props& p) {
    radius = p.Float("radius", radius);
    offset = p.Vec2("offset", offset);
}

Component* CircleCollider2D::CloneInto(GameObject& g) const {
    auto* c = g.AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->offset = offset;
    return c;
}

glm::vec2 CircleCollider2D::WorldCentre() const { return gameObject()->TransformPoint(offset); }

// The lengths of the matrix columns are the axis scales. The larger one is used, so the shape
// stays a circle: radius 0.5 under scale (2, 3) becomes 1.5.
float CircleCollider2D::WorldRadius() const {
    glm::mat3 m = gameObject()->WorldMatrix();
    float sx = std::hypot(m[0][0], m[0][1]), sy = std::hypot(m[1][0], m[1][1]);
    return radius * std::max(sx, sy);
}

bool CircleCollider2D::OverlapPoint(glm::vec2 w) const {
    float r = WorldRadius();
    glm::vec2 d = w - WorldCentre();
    return d.x * d.x + d.y * d.y <= r * r;
}

float CircleCollider2D::SegmentHit(glm::vec2 a, glm::vec2 b) const {
    glm::vec2 c = WorldCentre();
    float r = WorldRadius();
    if (Physics2D::SegmentPointDistance(a, b, c) > r) return -1.f;
    glm::vec2 d = b - a, f = a - c;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A start inside the circle is a contact at 0. The length test also keeps the division by A
    // below away from zero.
    if (f.x * f.x + f.y * f.y <= r * r || len < 1e-9f) return 0.f;
    // First root of |a + t d - c| = r.
    float A = d.x * d.x + d.y * d.y, B = 2.f * (f.x * d.x + f.y * d.y), C = f.x * f.x + f.y * f.y - r * r;
    // A grazing segment can pass the distance test and still give a slightly negative discriminant
    // through rounding, hence the floor at 0. From (0,0) to (10,0) against radius 1 at (5,0): A =
    // 100, B = -100, C = 24, the discriminant is 400, t = 0.4 and the distance 4.
    float disc = std::max(0.f, B * B - 4.f * A * C);
    float t = (-B - std::sqrt(disc)) / (2.f * A);
    return std::clamp(t, 0.f, 1.f) * len;
}

Bounds2D CircleCollider2D::WorldBounds() const {
    glm::vec2 c = WorldCentre();
    float r = WorldRadius();
    return {c - glm::vec2(r), c + glm::vec2(r), true};
}

void PolygonCollider2D::Load(const Props& p) {
    points = p.Points("points");
    offset = p.Vec2("offset", offset);
    ++version;
}

Component* PolygonCollider2D::CloneInto(GameObject& g) const {
    auto* c = g.AddComponent<PolygonCollider2D>();
    c->points = points;
    c->offset = offset;
    return c;
}

std::vector<glm::vec2> PolygonCollider2D::WorldPoints() const {
    std::vector<glm::vec2> out;
    out.reserve(points.size());
    glm::mat3 m = gameObject()->WorldMatrix();
    for (auto& p : points) {
        // The offset is added before the matrix, so it turns and scales with the object; the 1
        // lets the translation apply.
        glm::vec3 w = m * glm::vec3(p + offset, 1.f);
        out.emplace_back(w.x, w.y);
    }
    return out;
}

// Not compared with 1, because the outline gives -1 and counts as overlapping.
bool PolygonCollider2D::OverlapPoint(glm::vec2 w) const { return Physics2D::PointInPolygon(w, WorldPoints()) != 0; }

float PolygonCollider2D::SegmentHit(glm::vec2 a, glm::vec2 b) const {
    auto pts = WorldPoints();
    if (pts.size() < 3) return -1.f;
    if (Physics2D::PointInPolygon(a, pts) != 0) return 0.f;
    glm::vec2 r = b - a;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < pts.size(); ++i) {
        // The modulo joins the last point to the first, which closes the outline.
        glm::vec2 q = pts[i], s = pts[(i + 1) % pts.size()] - pts[i];
        float t = SegmentIntersect(a, r, q, s);
        if (t >= 0.f) best = std::min(best, t);
    }
    if (best == std::numeric_limits<float>::max()) return -1.f;
    // best is a fraction of the segment; the length turns it into a world distance.
    return best * std::sqrt(r.x * r.x + r.y * r.y);
}

Bounds2D PolygonCollider2D::WorldBounds() const {
    auto pts = WorldPoints();
    Bounds2D b;
    // Without points the bounds go back before valid is set.
    if (pts.empty()) return b;
    b.min = b.max = pts[0];
    for (auto& p : pts) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    b.valid = true;
    return b;
}

// dir must have length 1: SegmentHit returns a world distance, and the hit point is worked out as
// origin + dir * d.
RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 dir, float distance, int layerMask) {
    RaycastHit2D best;
    float bestDist = std::numeric_limits<float>::max();
    glm::vec2 end = origin + dir * distance;
    for (Collider2D* c : Registry()) {
        // The layer first: it is one read, the active check walks the parents.
        if (!(layerMask & LayerMask(c->gameObject()->layer)) || !c->IsActiveAndEnabled()) continue;
        float d = c->SegmentHit(origin, end);
        // The strict comparison means that at equal distances the collider earlier in the list
        // wins.
        if (d >= 0.f && d < bestDist) {
            bestDist = d;
            best.collider = c;
            best.distance = d;
            best.point = origin + dir * d;
        }
    }
    return best;
}

int Physics2D::PointInPolygon(glm::vec2 p, const std::vector<glm::vec2>& polygon) {
    ClipperLib::Path path;
    path.reserve(polygon.size());
    // The point and the polygon are rounded to the same grid of millionths, which makes lying
    // exactly on the outline testable.
    for (auto& q : polygon) path.push_back(fixedpoint::ToInt(q));
    return ClipperLib::PointInPolygon(fixedpoint::ToInt(p), path);
}

float Physics2D::SegmentPointDistance(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    glm::vec2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // Projects p on the segment and clamps to its ends; a segment of no length is treated as the
    // point a. For a (0,0), b (4,0), p (7,4): 28/16 is clamped to 1 and the distance to b is 5.
    float t = len2 < 1e-12f ? 0.f : std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f);
    glm::vec2 c = a + ab * t - p;
    return std::sqrt(c.x * c.x + c.y * c.y);
}

// The distance has no sign, so points inside are positive too. An empty polygon gives the largest
// float.
float Physics2D::DistanceToOutline(glm::vec2 p, const std::vector<glm::vec2>& polygon) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < polygon.size(); ++i)
        best = std::min(best, SegmentPointDistance(polygon[i], polygon[(i + 1) % polygon.size()], p));
    return best;
}

}  // namespace engine
