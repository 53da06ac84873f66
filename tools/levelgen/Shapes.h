#pragma once
#include <glm/vec2.hpp>

#include <random>
#include <string>
#include <vector>

using Outline = std::vector<glm::vec2>;

// Ground families for generated levels. Each returns counter-clockwise
// outlines centred on the origin, fitted into a half-extent box.
class Shapes {
public:
    // Families: rect, wide, tall, hexagon, octagon, pentagon, triangle, rhombus,
    // trapezoid, L, U, T, plus, comb, C, S, two, three, pair-tall, grid4.
    static std::vector<Outline> Make(const std::string& family, std::mt19937_64& rng, glm::vec2 halfExtent);
    static bool Known(const std::string& family);
};
