#include "progression/LevelsMan.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/LevelComponent.h"
#include "progression/AppConstant.h"

std::string LevelsMan::LayoutPath(int id) {
    return AppConstant::GamePrefix + "Prefabs/Levels/Level " + (id <= 9 ? "0" : "") + std::to_string(id);
}

engine::GameObject* LevelsMan::CreateLevel(const LevelConfigPtr& config, float scale, engine::GameObject* parent,
                                           int index) {
    try {
        engine::GameObject* level = engine::Prefab::Instantiate(LayoutPath(config->id), parent);
        level->localRotation = 0.f;
        level->localScale = glm::vec3(scale);
        level->localPosition = glm::vec3(0.f);
        if (auto* lc = level->GetComponent<LevelComponent>()) lc->InitLevel(index);
        return level;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("preview not built: ") + e.what());
        return nullptr;
    }
}
