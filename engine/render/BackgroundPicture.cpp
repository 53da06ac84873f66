/*
 * Draws a picture so that it covers the viewport, cutting the overhang evenly from both sides.
 * Draw tries a plain copy at the picture's own size, then a kept image that still fits, then a new
 * image that is scaled once and copied from there. If that image cannot be made or drawn into, the
 * picture is scaled straight onto the target.
 */
#include "engine/render/BackgroundPicture.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BackgroundPicture::Draw(const Sprite& picture, glm::vec2 topLeft, glm::vec2 viewport) {
    auto& gfx = Graphics::Get();
    // The larger ratio fills both directions: a 1000 x 500 picture in an 800 x 600 viewport has
    // ratios 0.8 and 1.2, so about 667 x 500 of its pixels show.
    float scale = std::max(viewport.x / picture.w, viewport.y / picture.h);
    float cw = viewport.x / scale, ch = viewport.y / scale;
    float u0 = picture.x + (picture.w - cw) * 0.5f, v0 = picture.y + (picture.h - ch) * 0.5f;
    glm::ivec4 source{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                      static_cast<int>(std::lround(cw)), static_cast<int>(std::lround(ch))};
    glm::ivec2 size{static_cast<int>(std::lround(viewport.x)), static_cast<int>(std::lround(viewport.y))};
    if (size.x == source.z && size.y == source.w) {
        gfx.DrawImage(picture.texture, source, topLeft, viewport, true);  // already pixel for pixel
        return;
    }
    if (image_ && generation_ == gfx.generation() && source_ == picture.texture && sourceRect_ == source && size_ == size) {
        gfx.DrawImage(image_, {0, 0, size.x, size.y}, topLeft, viewport, true);
        return;
    }
    // An image of an older generation is already destroyed, and its stale address might match a
    // newer image.
    if (image_ && generation_ == gfx.generation()) gfx.ReleaseImage(image_);
    image_ = gfx.CreateImage(size.x, size.y);
    generation_ = gfx.generation();
    if (image_ && gfx.BeginImage(image_)) {
        gfx.DrawImage(picture.texture, source, {0.f, 0.f}, glm::vec2(size), true);
        gfx.EndImage();
        source_ = picture.texture;
        sourceRect_ = source;
        size_ = size;
        gfx.DrawImage(image_, {0, 0, size.x, size.y}, topLeft, viewport, true);
        return;
    }
    image_ = nullptr;
    gfx.DrawImage(picture.texture, source, topLeft, viewport, true);
}

}  // namespace engine
