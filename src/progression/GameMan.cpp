/*
 * Carries the outcome of a level into the run's counters and the player's profile, then loads the
 * game scene for what comes next. A win or skip stores the number after the played level and reads
 * it back, so currentLevel follows what PlayerMan reports. The list type selects which progress is
 * touched and must be set before these methods run.
 */
#include "progression/GameMan.h"

#include "core/NoticeComponent.h"
#include "engine/i18n/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "services/AnalyseManager.h"

int GameMan::GetUnlockLevel() const {
    auto* pm = PlayerMan::Instance();
    return IsStageLevel() ? pm->GetStageLevel(levelListType) : pm->GetLevel();
}

// These words become part of analytics event names, and some differ from the enum: Water gives
// "Diving", Wasp gives "Queue". Changing one would split an event's records under two names.
std::string GameMan::GetStageNamePrefix() const {
    switch (levelListType) {
        case LevelListType::Girl: return "Girl";
        case LevelListType::Stone: return "Stone";
        case LevelListType::Water: return "Diving";
        case LevelListType::Wasp: return "Queue";
        case LevelListType::Hidding: return "Hidding";
        case LevelListType::Bat: return "Bat";
        default: return "";
    }
}

// The id comes from the loaded level because currentLevel moves on during a win: after winning
// level 12, Track still reports 12.
int GameMan::LevelId() const {
    if (levelConfig) return levelConfig->id;
    engine::Log::Error("GameMan: no level is being played; counting level " + std::to_string(currentLevel));
    return currentLevel;
}

void GameMan::Track(const std::string& event) const {
    AnalyseManager::Instance()->TrackEvent(event, {{"id", std::to_string(LevelId())}});
}

void GameMan::GameWin() {
    ++successCount;
    failCount = 0;
    auto* pm = PlayerMan::Instance();
    int next = LevelId() + 1;
    if (IsStageLevel()) {
        pm->SetStageLevel(levelListType, next);
        currentLevel = pm->GetStageLevel(levelListType);
    } else {
        pm->SetLevel(next);
        currentLevel = pm->GetLevel();
    }
    Track(GetStageNamePrefix() + "LevelWin");
}

// Leaves the profile alone and sends no event; only the run's position moves, for example from 5
// to 6.
void GameMan::GameWinWithReplay() {
    ++successCount;
    failCount = 0;
    ++currentLevel;
}

void GameMan::GameOver() {
    ++failCount;
    Track("LevelLost");
}

void GameMan::OnRefresh() {
    ++failCount;
    Track(GetStageNamePrefix() + "LevelRefresh");
}

void GameMan::SkipLevel() {
    auto* pm = PlayerMan::Instance();
    int next = LevelId() + 1;
    if (IsStageLevel()) {
        Track(GetStageNamePrefix() + "SkipLevel");
        pm->SetStageLevel(levelListType, next);
        currentLevel = pm->GetStageLevel(levelListType);
    } else {
        failCount = 0;
        Track("SkipLevel");
        pm->SetLevel(next);
        currentLevel = pm->GetLevel();
    }
    // levelConfig still holds the skipped level here, so the check for the last level uses the
    // skipped id.
    EnterNextLevel();
}

void GameMan::PlayLevel(LevelListType list, int level) {
    // A level picked to play is played from its list, not as the editor's try.
    tryLevel = false;
    // List and number are set before the load, so they are in place when the new scene starts.
    levelListType = list;
    currentLevel = level;
    engine::SceneManager::Get().LoadScene("GameScene");
}

void GameMan::EnterNextLevel() {
    // Captures nothing, so the notice can run it after this method has returned.
    auto loadGame = [] { engine::SceneManager::Get().LoadScene("GameScene"); };
    if (LevelId() < ConfigMan::Instance()->GetMaxLevel(levelListType)) {
        loadGame();
        return;
    }
    // Past the last level the game scene plays the last one again.
    if (!NoticeComponent::CreateAndPopYes(engine::Localization::Get("all_completed"), loadGame)) loadGame();
}
