#include "engine/render/QualitySettings.h"

#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    level_ = std::clamp(level, 0, 5);
    // Textures loaded from now on: nearest filtering on the lowest level.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, level_ == 0 ? "0" : "1");
    Log::Info("quality level " + std::to_string(level_));
}

}  // namespace engine
