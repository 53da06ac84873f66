/*
 * Loads and builds a level's layout under the given parent, scales it evenly and passes the index
 * to its LevelComponent. A standard exception on the way is reported and becomes a null result, so
 * the caller's list goes on without that preview.
 */
#include "progression/LevelsMan.h"

#include "engine/app/FaultGuard.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "game/LevelBuilder.h"
#include "game/LevelComponent.h"
#include "levelformat/LevelFormat.h"

engine::GameObject* LevelsMan::CreateLevel(const LevelConfigPtr& config, float scale, engine::GameObject* parent,
                                           int index) {
    try {
        engine::GameObject* level =
            LevelBuilder::Build(LevelBuilder::Load(*config), LevelFormat::LayoutName(config->id), parent);
        level->localScale = glm::vec3(scale);
        level->GetComponent<LevelComponent>()->InitLevel(index);
        return level;
    } catch (const std::exception& e) {
        engine::FaultGuard::Report("preview not built", e);
        return nullptr;
    }
}
