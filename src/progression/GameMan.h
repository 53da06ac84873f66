#pragma once
#include "core/SceneSingleton.h"
#include "progression/ConfigRecords.h"
#include "progression/LevelListType.h"

#include <glm/vec2.hpp>
#include <string>

// Run-wide state of play between scenes. Interim: the progression rules
// (wins, losses, skips, draws) arrive with the progression work; until then
// the game scene uses the fields below and the calls marked interim.
class GameMan : public SceneSingleton<GameMan> {
public:
    LevelConfigPtr levelConfig;
    int successCount = 0;
    int failCount = 0;
    std::string editorGroup;
    int currentLevel = 1;
    bool showedRate = false;
    bool enterGamePoped = false;
    bool tryLevel = false;
    bool showedNetwork = false;
    LevelListType levelListType = LevelListType::Normal;
    LastDrawConfig lastDrawConfig;

    void SetLastDrawPos(glm::vec2 start, glm::vec2 end, int levelId) { lastDrawConfig = {true, levelId, start, end}; }
    void TryLevel(const LevelConfigPtr& config) {
        levelConfig = config;
        tryLevel = true;
    }
    bool IsStageLevel() const { return levelListType != LevelListType::Normal; }

    // Interim: progress rules arrive with the progression work.
    void GameWin() { failCount = 0; ++successCount; ++currentLevel; }
    void GameWinWithReplay() { failCount = 0; }
    void GameOver() { ++failCount; }
    void EnterNextLevel();
    // Interim: a restart counts as a failed attempt.
    void OnRefresh() { ++failCount; }
    // Interim: no save target exists yet; reports honestly.
    void SaveLevelConfig(const LevelConfigPtr& config, LevelListType type);
};
