#pragma once
#include "core/SceneSingleton.h"
#include "progression/ConfigRecords.h"

namespace engine {
class GameObject;
}

// Builds a level's layout for a preview.
class LevelsMan : public SceneSingleton<LevelsMan> {
public:
    // Null (with a log line) when the layout does not load.
    engine::GameObject* CreateLevel(const LevelConfigPtr& config, float scale, engine::GameObject* parent, int index);
};
