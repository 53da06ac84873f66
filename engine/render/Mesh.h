#pragma once
#include "engine/render/Graphics.h"

#include <vector>

namespace engine {

// Untextured triangles gathered so that many shapes go in one draw call.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    // A disc, with enough segments to look round at its size (few for joints).
    void AddDisc(glm::vec2 centre, float radius, glm::vec4 color);
    // A segment `width` thick, its colour running from `ca` to `cb`.
    void AddThickSegment(glm::vec2 a, glm::vec2 b, float width, glm::vec4 ca, glm::vec4 cb);
    // A closed outline: a thick segment and a round joint per corner.
    void AddOutline(const std::vector<glm::vec2>& corners, float width, glm::vec4 color);
    void Draw() const;
};

}  // namespace engine
