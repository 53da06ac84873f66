#include "progression/GameMan.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

void GameMan::SaveLevelConfig(const LevelConfigPtr& config, LevelListType type) {
    engine::Log::Info("SaveLevelConfig: not saved, the level-design server is not available in this build");
}

void GameMan::EnterNextLevel() { engine::SceneManager::Get().LoadScene("GameScene"); }
