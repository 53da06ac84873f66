// What makes a layout playable: sound outlines that do not overlap and stay on
// the board, every actor standing well inside one piece, nobody overlapping.
#include "engine/physics/Physics2D.h"
#include "levelformat/LevelFormat.h"

#include <spdlog/fmt/fmt.h>

#include <glm/geometric.hpp>

#include <cmath>

using engine::Physics2D;

namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the way from o to a,
// zero when the three are in line. Widening the float points to double keeps rounding from
// flipping the sign of thin triangles.
double Cross(glm::dvec2 o, glm::dvec2 a, glm::dvec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Segments pq and rs cross at a point inside both.
bool SegmentsCross(glm::dvec2 p, glm::dvec2 q, glm::dvec2 r, glm::dvec2 s) {
    // Each segment's ends must lie strictly on opposite sides of the other. For (0,0)-(2,2) and
    // (0,2)-(2,0) the values are -4, 4, 4, -4, so they cross. An end resting on the other segment
    // gives 0 and does not count, which lets neighbouring pieces share a border.
    double d1 = Cross(r, s, p), d2 = Cross(r, s, q), d3 = Cross(p, q, r), d4 = Cross(p, q, s);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Segments pq and rs share a point, touching included.
bool SegmentsMeet(glm::dvec2 p, glm::dvec2 q, glm::dvec2 r, glm::dvec2 s) {
    if (SegmentsCross(p, q, r, s)) return true;
    double d1 = Cross(r, s, p), d2 = Cross(r, s, q), d3 = Cross(p, q, r), d4 = Cross(p, q, s);
    // Catches what the strict test leaves out: c in line with a and b and within their bounds.
    // With (0,0)-(2,0) and (1,0)-(1,1), d3 is 0 and (1,0) lies between the ends, so they meet.
    auto on = [](glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, double d) {
        return d == 0 && std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
               c.y <= std::max(a.y, b.y);
    };
    return on(r, s, p, d1) || on(r, s, q, d2) || on(p, q, r, d3) || on(p, q, s, d4);
}

bool Finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Box {
    glm::vec2 lo, hi;
};
// Needs a non-empty outline; Faults builds boxes only after each outline has passed OutlineFault,
// which demands three points.
Box BoxOf(const std::vector<glm::vec2>& poly) {
    Box b{poly[0], poly[0]};
    for (auto& p : poly) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}
// Strict, so boxes that merely touch still go on to the exact test.
bool Apart(const Box& a, const Box& b) { return a.hi.x < b.lo.x || b.hi.x < a.lo.x || a.hi.y < b.lo.y || b.hi.y < a.lo.y; }

// Corners and edges are both needed. A piece wholly inside another crosses no edge but has corners
// inside, while two bars laid as a plus have no corner inside but their edges cross. Only the
// answer 1 counts as inside, so a corner on the border is no overlap.
bool OutlinesOverlap(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    for (auto& p : a)
        if (Physics2D::PointInPolygon(p, b) == 1) return true;
    for (auto& p : b)
        if (Physics2D::PointInPolygon(p, a) == 1) return true;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (SegmentsCross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    return false;
}

bool OnBoard(glm::vec2 p, float margin = 0.f) {
    return std::fabs(p.x) + margin <= LevelLayout::kBoardHalfWidth && std::fabs(p.y) + margin <= LevelLayout::kBoardHalfHeight;
}

}  // namespace

// Gathers as many faults as it can instead of stopping at the first, so one run tells a level's
// maker most of what to change. An empty list means playable.
std::vector<std::string> LevelFormat::Faults(const LevelLayout& layout) {
    std::vector<std::string> failures;
    if (layout.pieces.empty()) failures.push_back("the layout has no ground");
    bool outlinesSound = true;
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        auto fault = OutlineFault(layout.pieces[i]);
        if (!fault.empty()) {
            failures.push_back(fmt::format("ground piece {} {}", i + 1, fault));
            outlinesSound = false;
            continue;
        }
        for (auto& p : layout.pieces[i])
            if (!OnBoard(p)) {
                failures.push_back(fmt::format("ground piece {} reaches ({:.2f}, {:.2f}), off the board", i + 1, p.x, p.y));
                // One message per piece is enough, however many of its points lie outside.
                break;
            }
    }
    // The overlap and footing tests below need real polygons, so a broken outline ends the check
    // here.
    if (!outlinesSound) return failures;
    std::vector<Box> boxes;
    for (auto& piece : layout.pieces) boxes.push_back(BoxOf(piece));
    for (size_t i = 0; i < layout.pieces.size(); ++i)
        for (size_t j = i + 1; j < layout.pieces.size(); ++j)
            if (!Apart(boxes[i], boxes[j]) && OutlinesOverlap(layout.pieces[i], layout.pieces[j]))
                failures.push_back(fmt::format("ground pieces {} and {} overlap", i + 1, j + 1));
    if (layout.actors.empty()) failures.push_back("the layout has no wolves, pigs or grass");
    for (size_t i = 0; i < layout.actors.size(); ++i) {
        const LevelActor& a = layout.actors[i];
        // Written as a negation so that a radius that is not a number fails as well.
        if (!(a.radius > 0.f) || !std::isfinite(a.radius)) {
            failures.push_back(fmt::format("{} ({}) has a radius of {}", a.name, KindName(a.type), a.radius));
            continue;
        }
        int on = 0;
        float footing = 0.f;
        // The position serves as a box of no size, sparing the polygon test for pieces nowhere
        // near it.
        for (size_t p = 0; p < layout.pieces.size(); ++p)
            if (!Apart(boxes[p], {a.position, a.position}) && Physics2D::PointInPolygon(a.position, layout.pieces[p]) == 1) {
                ++on;
                footing = Physics2D::DistanceToOutline(a.position, layout.pieces[p]);
            }
        // Footing is measured from the actor's centre, not its rim. The small allowance keeps an
        // actor placed exactly at kFooting from failing through float rounding.
        if (on == 0)
            failures.push_back(fmt::format("{} ({}) at ({:.2f}, {:.2f}) stands on no ground piece", a.name, KindName(a.type),
                                           a.position.x, a.position.y));
        else if (footing < LevelLayout::kFooting - 1e-3f)
            failures.push_back(fmt::format("{} ({}) stands {:.2f} from the edge of its piece (needs {:.2f})", a.name,
                                           KindName(a.type), footing, LevelLayout::kFooting));
        for (size_t j = i + 1; j < layout.actors.size(); ++j) {
            const LevelActor& b = layout.actors[j];
            // Rim to rim: centres 0.5 apart with radii 0.32 and 0.22 give -0.04, an overlap.
            // Exactly touching is allowed.
            float gap = glm::length(a.position - b.position) - a.radius - b.radius;
            if (gap < 0.f) failures.push_back(fmt::format("{} and {} overlap", a.name, b.name));
        }
    }
    // The whole circle must fit on the board, hence the radius as margin. It need not lie on a
    // piece.
    if (layout.diamond && (!OnBoard(*layout.diamond, layout.diamondRadius) || !(layout.diamondRadius > 0.f)))
        failures.push_back("the diamond lies off the board");
    if (layout.house && !Finite(*layout.house)) failures.push_back("the house has a position that is not a number");
    return failures;
}

// Returns a phrase that completes "ground piece N ...", or an empty string for a sound outline.
// The order matters: finite points come before comparisons, and a simple outline before its area
// is trusted to show direction.
std::string LevelFormat::OutlineFault(const std::vector<glm::vec2>& poly) {
    size_t n = poly.size();
    if (n < 3) return "has fewer than three points";
    for (auto& p : poly)
        if (!Finite(p)) return "has a point that is not a number";
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and would always meet, so they are exempt; with
            // four points, edges 0 and 3 are neighbours through the wrap.
            bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            // Stands before the skip, so repeated neighbours, which would make an edge of no
            // length, are caught too.
            if (poly[i] == poly[j]) return fmt::format("repeats the point ({}, {})", poly[i].x, poly[i].y);
            if (adjacent) continue;
            if (SegmentsMeet(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n]))
                return fmt::format("crosses itself (edges {} and {})", i + 1, j + 1);
        }
    double area = LevelFormat::SignedArea(poly);
    // Checked before the sign, since a sliver's direction means little.
    if (std::fabs(area) < 1e-4) return "has no area";
    if (area < 0) return "runs clockwise";
    return "";
}

// Shoelace sum, positive for counter-clockwise. The unit square (0,0), (1,0), (1,1), (0,1) adds 0
// + 1 + 1 + 0 = 2, halved to 1; in reverse order it is -1.
double LevelFormat::SignedArea(const std::vector<glm::vec2>& outline) {
    double a = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        glm::vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return a / 2;
}
