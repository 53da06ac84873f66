#pragma once
#include <string>

namespace engine {
class Image;
}

// Puts a reward's sprite on an image at its native size times `scale`; an
// absent sprite clears the image.
void ShowRewardSprite(engine::Image* image, const std::string& atlas, const std::string& frame, float scale);
