#pragma once
#include <cmath>

// A point of a line. Built from floats it keeps two decimals, halves going to
// the even neighbour (0.125 -> 0.12, 0.375 -> 0.38); read from a table it keeps
// the stored values.
struct PointPos {
    float x = 0.f;
    float y = 0.f;

    PointPos() = default;
    static PointPos Rounded(float px, float py) { return PointPos(Round2(px), Round2(py)); }
    static PointPos Stored(float px, float py) { return PointPos(px, py); }
    static float Round2(float v) { return std::nearbyint(v * 100.f) / 100.f; }
    bool operator==(const PointPos&) const = default;

private:
    PointPos(float px, float py) : x(px), y(py) {}
};
