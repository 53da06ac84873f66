/*
 * Appends coloured shapes to one vertex list and one index list, each shape indexing from the
 * list's size when it began, so shapes pile up until Draw submits them together.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Mesh::AddDisc(glm::vec2 c, float r, glm::vec4 col) {
    // The segment count grows with the radius between 6 and 40: a radius of 10 gives 15.
    const int n = std::clamp(static_cast<int>(r * 1.5f), 6, 40);
    int base = static_cast<int>(vertices.size());
    vertices.push_back({c, col, {0, 0}});
    // Runs to n inclusive, repeating the first rim point so that the last triangle closes the
    // disc.
    for (int i = 0; i <= n; ++i) {
        float a = 6.2831853f * i / n;
        vertices.push_back({{c.x + r * std::cos(a), c.y + r * std::sin(a)}, col, {0, 0}});
        if (i > 0) indices.insert(indices.end(), {base, base + i, base + i + 1});
    }
}

void Mesh::AddThickSegment(glm::vec2 a, glm::vec2 b, float w, glm::vec4 ca, glm::vec4 cb) {
    glm::vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Points this close give no usable direction, and dividing by a zero length would spoil the
    // corners.
    if (len < 1e-4f) return;
    glm::vec2 n = glm::vec2(-d.y, d.x) / len * (w * 0.5f);
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {{a + n, ca, {0, 0}}, {b + n, cb, {0, 0}}, {b - n, cb, {0, 0}}, {a - n, ca, {0, 0}}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::AddOutline(const std::vector<glm::vec2>& corners, float width, glm::vec4 color) {
    for (size_t i = 0; i < corners.size(); ++i) {
        AddThickSegment(corners[i], corners[(i + 1) % corners.size()], width, color, color);
        AddDisc(corners[i], width * 0.5f, color);
    }
}

void Mesh::Draw() const {
    if (!indices.empty()) Graphics::Get().DrawTriangles(nullptr, vertices, indices);
}

}  // namespace engine
