#pragma once
#include <SDL.h>

#include <cstdint>

namespace engine {

// A backend texture, owned by Graphics. `serial` names it for the whole run
// (addresses get reused); `version` counts redraws of an image's content.
// `opaque` is measured for single textures only (atlas pages are not).
struct Texture {
    SDL_Texture* sdl = nullptr;
    int w = 0, h = 0;
    uint64_t serial = 0;
    uint64_t version = 0;
    bool opaque = false;  // known to have no transparent pixel
};

}  // namespace engine
