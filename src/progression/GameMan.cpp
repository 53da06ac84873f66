#include "progression/GameMan.h"

#include "engine/log/Log.h"

void GameMan::SaveLevelConfig(const LevelConfigPtr& config, LevelListType type) {
    engine::Log::Info("SaveLevelConfig: not saved, the level-design server is not available in this build");
}
