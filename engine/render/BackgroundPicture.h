#pragma once
#include "engine/render/Graphics.h"

namespace engine {

// The camera's background picture: it covers the viewport (cropped rather
// than stretched) and is copied opaquely. Where the viewport's size differs
// from the picture's, the scaled picture is kept as an image of the viewport's
// size, so each frame copies it pixel for pixel instead of filtering it again.
class BackgroundPicture {
public:
    BackgroundPicture() = default;
    BackgroundPicture(const BackgroundPicture&) = delete;
    BackgroundPicture& operator=(const BackgroundPicture&) = delete;

    void Draw(const Sprite& picture, glm::vec2 topLeft, glm::vec2 viewport);

private:
    Texture* image_ = nullptr;
    unsigned generation_ = 0;
    const Texture* source_ = nullptr;
    glm::ivec4 sourceRect_{0};
    glm::ivec2 size_{0};
};

}  // namespace engine
