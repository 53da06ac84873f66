#pragma once
#include "engine/render/Graphics.h"

#include <vector>

namespace engine {

// A filled, outlined polygon kept as an image and copied each frame. The
// image is drawn again only when the polygon's look in output pixels
// changes (shape, scale or rotation, colours, texture placement, output
// size); a move copies it to the new place, rounded to whole pixels.
// Only for opaque looks: a copy of a half-transparent image would blend twice.
class PolygonImage {
public:
    PolygonImage() = default;
    PolygonImage(const PolygonImage&) = delete;
    PolygonImage& operator=(const PolygonImage&) = delete;
    ~PolygonImage() { Release(); }

    // `fill`: the polygon's corners in output pixels with their colour and
    // texture coordinates; `triangles` index them. False when it cannot be
    // kept as an image (then draw it directly).
    // `tint` is multiplied in as the image is copied: changing it redraws nothing.
    bool Draw(Texture* texture, const std::vector<Vertex>& fill, const std::vector<int>& triangles,
              glm::vec4 outlineColor, float outlineWidth, glm::vec4 tint = glm::vec4(1.f));
    void Release();
    int redraws() const { return redraws_; }

private:
    bool Matches(Texture* texture, const std::vector<Vertex>& fill, glm::vec4 outlineColor, float outlineWidth) const;
    bool Redraw(Texture* texture, const std::vector<Vertex>& fill, const std::vector<int>& triangles,
                glm::vec4 outlineColor, float outlineWidth);

    Texture* image_ = nullptr;
    unsigned generation_ = 0;
    glm::ivec2 size_{0};
    glm::vec2 topLeft_{0.f};  // output pixel of the image's corner when drawn
    glm::vec2 anchor_{0.f};   // output pixel of the first corner when drawn
    // What the image shows: the corners relative to the first one.
    std::vector<Vertex> drawn_;
    uint64_t textureSerial_ = 0;
    glm::vec4 outlineColor_{0.f};
    float outlineWidth_ = 0.f;
    int redraws_ = 0;
};

}  // namespace engine
