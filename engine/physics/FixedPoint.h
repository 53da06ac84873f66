#pragma once
// Internal to the engine: world units to Clipper's integer coordinates.
#include <glm/vec2.hpp>
#include <polyclipping/clipper.hpp>

#include <cmath>

namespace engine::fixedpoint {

// One world unit is a million integer units: boards span a few units, so the
// products Clipper forms stay far inside 64 bits.
constexpr double kScale = 1e6;

inline ClipperLib::IntPoint ToInt(glm::vec2 p) {
    return {static_cast<ClipperLib::cInt>(std::llround(p.x * kScale)),
            static_cast<ClipperLib::cInt>(std::llround(p.y * kScale))};
}
inline glm::vec2 ToFloat(const ClipperLib::IntPoint& p) {
    return {static_cast<float>(p.X / kScale), static_cast<float>(p.Y / kScale)};
}

}  // namespace engine::fixedpoint
