/*
 * Keeps a painted polygon and decides on each call whether it still fits. Draw has Matches compare
 * the request with the state stored by the last Redraw; on a mismatch Redraw paints fill and
 * outline into the image and stores that state anew. The image is then copied to its painted place
 * plus the distance the first corner has moved since. If Redraw fails, the image is released and
 * the caller is told to draw directly.
 */
#include "engine/render/PolygonImage.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <glm/common.hpp>

#include <cmath>

namespace engine {
namespace {

// Output pixels closer than this count as the same place.
constexpr float kSamePlace = 1e-3f;
// Larger images are not worth keeping (a board zoomed far in).
constexpr int kLargestSide = 4096;

bool Near(glm::vec2 a, glm::vec2 b) { return std::abs(a.x - b.x) <= kSamePlace && std::abs(a.y - b.y) <= kSamePlace; }

}  // namespace

// The image is handed back only to the graphics generation that created it; after a change of
// generation the pointer is just dropped.
void PolygonImage::Release() {
    if (image_ && generation_ == Graphics::Get().generation()) Graphics::Get().ReleaseImage(image_);
    image_ = nullptr;
    drawn_.clear();
}

bool PolygonImage::Matches(Texture* texture, const std::vector<Vertex>& fill, glm::vec4 outlineColor,
                           float outlineWidth) const {
    if (!image_ || generation_ != Graphics::Get().generation() || fill.size() != drawn_.size()) return false;
    if ((texture ? texture->serial : 0) != textureSerial_ || outlineColor != outlineColor_ ||
        std::abs(outlineWidth - outlineWidth_) > kSamePlace)
        return false;
    // Corners are compared relative to the first one, so a pure move still matches.
    glm::vec2 origin = fill[0].pos;
    for (size_t i = 0; i < fill.size(); ++i) {
        if (!Near(fill[i].pos - origin, drawn_[i].pos) || fill[i].uv != drawn_[i].uv || fill[i].color != drawn_[i].color)
            return false;
    }
    return true;
}

bool PolygonImage::Redraw(Texture* texture, const std::vector<Vertex>& fill, const std::vector<int>& triangles,
                          glm::vec4 outlineColor, float outlineWidth) {
    auto& gfx = Graphics::Get();
    glm::vec2 lo = fill[0].pos, hi = fill[0].pos;
    for (const Vertex& v : fill) {
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
    }
    // Half the outline lies outside the corners, and two pixels are spare: a width of 6 gives a
    // margin of 5, so a lowest x of 10.3 puts the image's left edge at floor(5.3) = 5.
    float margin = outlineWidth * 0.5f + 2.f;
    glm::vec2 topLeft = glm::floor(lo - margin);
    glm::ivec2 size = glm::ivec2(glm::ceil(hi + margin) - topLeft);
    if (size.x > kLargestSide || size.y > kLargestSide) return false;
    if (image_ && (generation_ != gfx.generation() || size != size_)) Release();
    if (!image_) {
        image_ = gfx.CreateImage(size.x, size.y);
        generation_ = gfx.generation();
        size_ = size;
        if (!image_) return false;
    }
    // The same calls as drawing straight onto the output, moved by whole
    // pixels, so the image holds exactly those pixels.
    std::vector<Vertex> local = fill;
    for (Vertex& v : local) v.pos -= topLeft;
    if (!gfx.BeginImage(image_)) return false;
    gfx.DrawTriangles(texture, local, triangles);
    if (outlineWidth > 0.f) {
        Mesh outline;
        std::vector<glm::vec2> corners;
        corners.reserve(local.size());
        for (const Vertex& v : local) corners.push_back(v.pos);
        outline.AddOutline(corners, outlineWidth, outlineColor);
        outline.Draw();
    }
    gfx.EndImage();
    ++redraws_;

    // Stored only once the image is painted, so Matches never compares against a look that was not
    // drawn.
    topLeft_ = topLeft;
    drawn_ = fill;
    for (Vertex& v : drawn_) v.pos -= fill[0].pos;
    textureSerial_ = texture ? texture->serial : 0;
    outlineColor_ = outlineColor;
    outlineWidth_ = outlineWidth;
    anchor_ = fill[0].pos;
    return true;
}

bool PolygonImage::Draw(Texture* texture, const std::vector<Vertex>& fill, const std::vector<int>& triangles,
                        glm::vec4 outlineColor, float outlineWidth, glm::vec4 tint) {
    // True means there is nothing left for the caller to draw; the code below also relies on
    // fill[0].
    if (fill.size() < 3) return true;
    if (!Matches(texture, fill, outlineColor, outlineWidth) &&
        !Redraw(texture, fill, triangles, outlineColor, outlineWidth)) {
        Release();
        return false;
    }
    // An anchor x of 10.4 and a corner now at 13.1 give round(2.7) = 3 whole pixels.
    glm::vec2 shift = glm::round(fill[0].pos - anchor_);
    Graphics::Get().DrawImage(image_, {0, 0, size_.x, size_.y}, topLeft_ + shift, glm::vec2(size_), false, tint);
    return true;
}

}  // namespace engine
