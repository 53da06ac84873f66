#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {

// Shapes and text in canvas units (origin at the centre, y up), for the
// house adverts: they are drawn from shapes, with no pictures.
namespace AdPainter {
void Rect(glm::vec2 centre, glm::vec2 size, glm::vec4 color);
// Top colour to bottom colour.
void Gradient(glm::vec2 centre, glm::vec2 size, glm::vec4 top, glm::vec4 bottom);
void RoundRect(glm::vec2 centre, glm::vec2 size, float radius, glm::vec4 color);
void Circle(glm::vec2 centre, float radius, glm::vec4 color);
// A ring from `from` to `to` of a turn (0 at the top, clockwise), for countdowns.
void Arc(glm::vec2 centre, float radius, float thickness, float from, float to, glm::vec4 color);
void Polygon(const std::vector<glm::vec2>& points, glm::vec4 color);  // convex
void Line(glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color);
void Text(const std::string& text, glm::vec2 centre, float size, glm::vec4 color, bool bold = true, float outline = 0.f);
}  // namespace AdPainter

}  // namespace engine
