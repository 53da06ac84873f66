#pragma once
#include "core/SceneSingleton.h"
#include "profile/ItemType.h"
#include "progression/AppConstant.h"
#include "progression/ConfigRecords.h"
#include "progression/Constant.h"
#include "progression/LevelListType.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Run-wide state of play between scenes and the rules of progress: what a
// win, a loss, a restart or a skip does, which level comes next, random
// skins and reward multipliers, the A/B group from the remote configuration
// and the editor's save. Progress itself lives in the profile (PlayerMan).
class GameMan : public SceneSingleton<GameMan> {
public:
    using Action = std::function<void()>;
    using Table = std::vector<Constant::Row>;

    LevelConfigPtr levelConfig;
    int successCount = 0;
    int failCount = 0;  // since the last win, or skip on the normal list
    std::string editorGroup;
    int currentLevel = 1;
    bool showedRate = false;
    bool enterGamePoped = false;
    std::optional<std::vector<BoxConfig>> boxConfigs;
    int unlockBoxCount = 0;
    int currentKeyCount = 0;
    int giftDiamonds = 0;
    bool tryLevel = false;  // the editor's test mode; never cleared
    bool showedNetwork = false;
    LevelListType levelListType = LevelListType::Normal;
    LastDrawConfig lastDrawConfig;
    // The development server that receives the editor's saves.
    std::string SERVER_URL = AppConstant::LevelDesignServer;  // a deployment setting

    void SetLastDrawPos(glm::vec2 start, glm::vec2 end, int levelId, bool challenge = false) {
        lastDrawConfig = {true, levelId, start, end, challenge};
    }
    void TryLevel(const LevelConfigPtr& config) {
        levelConfig = config;
        tryLevel = true;
    }
    bool IsStageLevel() const { return levelListType != LevelListType::Normal; }
    // The player's furthest level of the current list.
    int GetUnlockLevel() const;
    // Put before analytics event names on a stage list; "" on the normal list.
    std::string GetStageNamePrefix() const;

    // --- progress (GameMan.cpp) ---
    void GameWin();            // the furthest level was won
    void GameWinWithReplay();  // an older level was won
    void GameOver();
    void OnRefresh();  // a restart
    void SkipLevel();
    void EnterNextLevel();
    // Plays a level of a list in the game scene: what a level tile, Play and "play-level N" do.
    void PlayLevel(LevelListType list, int level);

    // --- skins and rewards (GameManRewards.cpp) ---
    // Opens the free-skin dialog after the first win of every sixth level;
    // true when it did (it then runs `end`), false (and `end` not run) otherwise.
    bool ShowNewSkin(int levelId, Action end);
    bool IsSkinAllUnlocked(const std::vector<SkinConfigPtr>& list, ItemType itemType) const;
    // A skin of `list` the player does not own and that is not a reward one, or null.
    SkinConfigPtr GetRandomSkinCfg(const std::vector<SkinConfigPtr>& list, ItemType itemType);
    SkinConfigPtr GetAllRandomSkinConfig();
    static std::string GetItemName(ItemType type);
    // The price of a drawn skin, and of keeping a tried one: 300 for a wolf skin, 200 otherwise.
    static int GetRandomUnlockDiamonds(ItemType type) {
        return type == ItemType::SKIN ? 300 : Constant::RandomUnlockDiamonds;
    }
    static std::string GetItemAtlasName(ItemType type) { return "SkinsUI"; }
    // A weighted draw from rows of (minimum, maximum, weight in percent).
    int GetRandomCfg(const Table& table);
    int GetPassWinMulti() { return GetRandomCfg(Constant::MultiClaimPossibility); }
    int GetDiamondsMulti() { return GetRandomCfg(Constant::MultiDiamondsPossibility); }
    int GetBallMulti() { return GetRandomCfg(Constant::MultiBallsPossibility); }
    // Makes the draws repeatable (tests).
    void SeedRandom(uint32_t seed) { rng_.seed(seed); }

    // --- services and screens (GameManServices.cpp) ---
    void RegisterRemoteConfig();
    void FlushGroup();
    void ShowRate();
    void SaveLevelConfig(const LevelConfigPtr& config, LevelListType type);
    // "save success", or "save failed:" and why (the level-design server's reason).
    static void ShowSaveAnswer(const std::optional<std::string>& failure);
    void ShowEnterGamePop();

    // --- the daily bonus (GameManDailyBonus.cpp) ---
    // Opens the daily bonus when a day can be claimed, else runs endAction (may be null).
    void CheckDailyBonus(Action endAction);
    bool CanClaimDailyBonus() const;
    // Seconds until the next free day; above a day when the clock was set back.
    int64_t GetDailyBonusLeftTimeSec() const;

    // --- the box room's rewards (GameManBoxRoom.cpp) ---
    // The nine rewards of one visit: a skin (or a hint), a hint, two big and five small diamond finds.
    std::vector<BoxConfig> GetBoxRewards();
    // Removes and returns one reward of boxConfigs; a NONE reward when none is left.
    BoxConfig RandomBox();

    // The path a level list is saved under; empty for a value with none.
    static std::string SavePath(LevelListType type);
    // The list as the save posts it: "[" + compact JSON records + "]".
    static std::string LevelListContent(const std::vector<LevelConfigPtr>& list);

private:
    int LevelId() const;
    void Track(const std::string& event) const;
    void DoSave(LevelListType type);
    int Uniform(int lo, int hi);
    std::mt19937 rng_{std::random_device{}()};
};
