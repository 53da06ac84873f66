/*
 * Draws random ground outlines for a named family and brings them to a common size. Make runs the
 * steps in a fixed order: Build lays out the pieces in rough units, Orient turns and mirrors them,
 * Fit scales them into the caller's box, and the result is rounded to hundredths. Random choices
 * in Make come from the caller's generator, which each call advances. Known runs Build alone to
 * test a name.
 */
#include "Shapes.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr float kPi = 3.14159265f;

float U(std::mt19937_64& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
// The distribution includes both ends, hence n - 1: Pick(rng, 2) gives 0 or 1. n must be at least
// 1.
int Pick(std::mt19937_64& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

Outline Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Walks the angle upwards, so the corners come out counter-clockwise. With rx and ry unequal the
// polygon is stretched, and turn shifts the corner angles before the stretch.
Outline Regular(int n, float rx, float ry, float turn) {
    Outline o;
    for (int i = 0; i < n; ++i) {
        float a = turn + 2 * kPi * i / n;
        o.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
    return o;
}

// Quarter turns and mirrors keep the outline counter-clockwise.
void Orient(std::vector<Outline>& pieces, int quarterTurns, bool mirror) {
    for (auto& o : pieces) {
        for (auto& p : o) {
            // Each pass is a quarter turn counter-clockwise: (1, 0) becomes (0, 1), then (-1, 0).
            for (int i = 0; i < quarterTurns; ++i) p = {-p.y, p.x};
            if (mirror) p.x = -p.x;
        }
        // Mirroring flips the winding, and reversing the point order restores it.
        if (mirror) std::reverse(o.begin(), o.end());
    }
}

// Scales the pieces (keeping their shape) to fill the box, centred.
void Fit(std::vector<Outline>& pieces, glm::vec2 half, float fill) {
    // One bounding box covers all pieces together, so the gaps between them scale along with the
    // pieces. It needs some width and height, since both are divided by below.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& o : pieces)
        for (auto& p : o) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    glm::vec2 size = hi - lo, mid = (lo + hi) * 0.5f;
    // The tighter direction decides. A 5.6 by 6 shape in a box with half extents 3 by 4 gives
    // ratios 1.07 and 1.33, so 1.07 is used, times fill.
    float s = std::min(2 * half.x / size.x, 2 * half.y / size.y) * fill;
    for (auto& o : pieces)
        for (auto& p : o) p = (p - mid) * s;
}

// Sizes here matter only as proportions, because Fit rescales them later. Points must be listed
// counter-clockwise, as Orient keeps the winding but does not establish it.
std::vector<Outline> Build(const std::string& f, std::mt19937_64& rng) {
    if (f == "rect") return {Rect(-U(rng, 2.f, 2.6f), -U(rng, 1.8f, 2.6f), U(rng, 2.f, 2.6f), U(rng, 1.8f, 2.6f))};
    if (f == "wide") return {Rect(-2.8f, -U(rng, 1.3f, 1.7f), 2.8f, U(rng, 1.3f, 1.7f))};
    if (f == "tall") return {Rect(-U(rng, 1.5f, 1.9f), -3.2f, U(rng, 1.5f, 1.9f), 3.2f)};
    if (f == "hexagon") return {Regular(6, 2.6f, U(rng, 2.4f, 3.0f), Pick(rng, 2) * kPi / 6)};
    if (f == "octagon") return {Regular(8, 2.6f, U(rng, 2.6f, 3.2f), kPi / 8)};
    // The added half turn makes the pentagon point down instead of up.
    if (f == "pentagon") return {Regular(5, 2.6f, U(rng, 2.6f, 3.0f), kPi / 2 + Pick(rng, 2) * kPi)};
    if (f == "triangle") return {{{-2.8f, -2.2f}, {2.8f, -2.2f}, {U(rng, -1.f, 1.f), 2.6f}}};
    if (f == "rhombus") return {{{0.f, -3.4f}, {2.7f, 0.f}, {0.f, 3.4f}, {-2.7f, 0.f}}};
    if (f == "trapezoid") {
        float top = U(rng, 1.0f, 1.7f);
        return {{{-2.7f, -2.2f}, {2.7f, -2.2f}, {top, 2.2f}, {-top, 2.2f}}};
    }
    if (f == "L") {
        // t is the thickness of both arms: at 1.5 the foot spans y -3 to -1.5 and the upright x
        // -2.5 to -1.
        float t = U(rng, 1.4f, 1.9f);
        return {{{-2.5f, -3.f}, {2.5f, -3.f}, {2.5f, -3.f + t}, {-2.5f + t, -3.f + t}, {-2.5f + t, 3.f}, {-2.5f, 3.f}}};
    }
    if (f == "U") {
        float t = U(rng, 1.3f, 1.7f), b = U(rng, 1.3f, 1.8f);
        return {{{-2.6f, -2.8f}, {2.6f, -2.8f}, {2.6f, 2.8f}, {2.6f - t, 2.8f}, {2.6f - t, -2.8f + b},
                 {-2.6f + t, -2.8f + b}, {-2.6f + t, 2.8f}, {-2.6f, 2.8f}}};
    }
    if (f == "C") {
        float t = U(rng, 1.2f, 1.5f);
        return {{{-2.5f, -3.f}, {2.5f, -3.f}, {2.5f, -3.f + t}, {-2.5f + t, -3.f + t}, {-2.5f + t, 3.f - t},
                 {2.5f, 3.f - t}, {2.5f, 3.f}, {-2.5f, 3.f}}};
    }
    if (f == "T") {
        float t = U(rng, 1.4f, 1.8f), s = U(rng, 0.7f, 0.95f);
        return {{{-s, -3.f}, {s, -3.f}, {s, 3.f - t}, {2.7f, 3.f - t}, {2.7f, 3.f}, {-2.7f, 3.f}, {-2.7f, 3.f - t},
                 {-s, 3.f - t}}};
    }
    if (f == "plus") {
        float s = U(rng, 0.8f, 1.05f);
        return {{{-s, -3.f}, {s, -3.f}, {s, -s}, {2.8f, -s}, {2.8f, s}, {s, s}, {s, 3.f}, {-s, 3.f}, {-s, s},
                 {-2.8f, s}, {-2.8f, -s}, {-s, -s}}};
    }
    if (f == "comb") {
        // A base with three teeth pointing up.
        float base = U(rng, 1.3f, 1.7f), tooth = U(rng, 1.1f, 1.3f);
        // The two gaps share what three teeth leave of the 5.6 width: teeth of 1.2 leave 2, so
        // each gap is 1.
        float gap = (5.6f - 3 * tooth) / 2;
        Outline o{{-2.8f, -3.f}, {2.8f, -3.f}};
        // Teeth are added from right to left to stay counter-clockwise. With teeth of 1.2 and gaps
        // of 1, x runs 2.8, 1.6, 0.6, -0.6, -1.6, -2.8, and the closing edge drops down the left
        // side.
        float x = 2.8f;
        for (int i = 0; i < 3; ++i) {
            o.push_back({x, 3.f});
            o.push_back({x - tooth, 3.f});
            x -= tooth;
            if (i < 2) {
                o.push_back({x, -3.f + base});
                o.push_back({x - gap, -3.f + base});
                x -= gap;
            }
        }
        return {o};
    }
    if (f == "S") {
        float t = U(rng, 1.2f, 1.4f);
        return {{{-2.5f, -3.f}, {2.5f, -3.f}, {2.5f, 0.5f * t}, {-2.5f + t, 0.5f * t}, {-2.5f + t, 3.f - t},
                 {2.5f, 3.f - t}, {2.5f, 3.f}, {-2.5f, 3.f}, {-2.5f, -0.5f * t}, {2.5f - t, -0.5f * t},
                 {2.5f - t, -3.f + t}, {-2.5f, -3.f + t}}};
    }
    if (f == "two") {
        float gap = U(rng, 0.5f, 0.8f), h = U(rng, 1.6f, 2.4f);
        Outline low = Regular(6, 2.4f, h / 2 + 0.2f, 0.f);
        // Moves the hexagon down by its full vertical radius plus half the gap. Its top corners
        // reach only about 0.87 of that radius, so the pieces stand somewhat further apart than
        // gap.
        for (auto& p : low) p.y -= h / 2 + 0.2f + gap / 2;
        return {Rect(-2.6f, gap / 2, 2.6f, gap / 2 + h), low};
    }
    if (f == "pair-tall") {
        float gap = U(rng, 0.5f, 0.8f);
        return {Rect(-2.8f, -3.f, -gap / 2, U(rng, 1.8f, 3.f)), Rect(gap / 2, -U(rng, 1.8f, 3.f), 2.8f, 3.f)};
    }
    if (f == "three") {
        float gap = U(rng, 0.5f, 0.7f), h = 1.7f;
        return {Rect(-2.7f, h / 2 + gap, 2.7f, 1.5f * h + gap), Rect(-2.7f, -h / 2, 2.7f, h / 2),
                Rect(-2.7f, -1.5f * h - gap, 2.7f, -h / 2 - gap)};
    }
    if (f == "grid4") {
        // Half the gap, as each piece keeps this distance from both axes.
        float g = U(rng, 0.45f, 0.6f) / 2;
        return {Rect(-2.6f, g, -g, 2.9f), Rect(g, g, 2.6f, 2.9f), Rect(-2.6f, -2.9f, -g, -g), Rect(g, -2.9f, 2.6f, -g)};
    }
    // Known depends on this exception type to recognise an unknown name.
    throw std::invalid_argument("unknown ground family \"" + f + "\"");
}

}  // namespace

bool Shapes::Known(const std::string& family) {
    // A private generator, so asking about a name does not disturb a caller's random sequence.
    std::mt19937_64 rng(1);
    try {
        Build(family, rng);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

std::vector<Outline> Shapes::Make(const std::string& family, std::mt19937_64& rng, glm::vec2 halfExtent) {
    auto pieces = Build(family, rng);
    // Two-piece and three-piece boards keep their reading direction; the rest turn freely.
    bool turns = family != "three" && family != "two" && family != "wide" && family != "tall";
    Orient(pieces, turns ? Pick(rng, 4) : 0, Pick(rng, 2) == 1);
    // Has to follow Orient, because a quarter turn swaps width and height and the box need not be
    // square.
    Fit(pieces, halfExtent, U(rng, 0.9f, 1.f));
    for (auto& o : pieces)
        for (auto& p : o) p = glm::vec2(std::round(p.x * 100) / 100, std::round(p.y * 100) / 100);
    return pieces;
}
