/*
 * Checks the rules of progress without playing a level: a test puts the profile, the counters and
 * the level list into a known state, calls one outcome such as a win, loss or skip, and reads back
 * the profile, the counters and the logged analytics lines. The same fixture covers weighted
 * draws, random skins and the new-skin offer. Order matters, as these objects are shared: Reset
 * zeroes the counters, so a case's own values are set after it, and the log is cleared right
 * before the action.
 */
#include "core/DialogManager.h"
#include "engine/i18n/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/VorpaneGameScene.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "skins/VorpaneFreeSkinComponent.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

LevelConfigPtr Level(int id) {
    auto l = std::make_shared<LevelConfig>();
    l->id = id;
    return l;
}

SkinConfigPtr Skin(int id, SkinRewardType type = SkinRewardType::Normal) {
    auto s = std::make_shared<SkinConfig>();
    s->id = id;
    s->type = type;
    return s;
}

class GameManRules : public ::testing::Test {
protected:
    void SetUp() override {
        // Stage lists ship empty; give two of them ten levels.
        cm->levelGirlConfigs.clear();
        cm->levelWaterConfigs.clear();
        for (int i = 1; i <= 10; ++i) {
            cm->levelGirlConfigs.push_back(Level(i));
            cm->levelWaterConfigs.push_back(Level(i));
        }
        // A fixed seed makes the draws repeat from run to run, so the tolerance checks below
        // cannot pass one time and fail the next.
        gm->SeedRandom(20240611);
        engine::Log::ClearHistory();
    }
    // A fresh run's state of play, the profile at `level` / `stageLevel`.
    void Reset(LevelListType list, int level, int stageLevel) {
        gm->levelListType = list;
        gm->successCount = 0;
        gm->failCount = 0;
        gm->currentLevel = 1;
        pm->ForceSetLevel(level);
        // Puts a new empty map in place of the old one, so progress from an earlier case is gone
        // in all stage lists. A level of 1 needs no entry: the cases with stageLevel 1 expect
        // GetStageLevel to answer 1 without one.
        pm->player.stageLevelMap.emplace();
        if (stageLevel > 1) pm->SetStageLevel(list, stageLevel);
    }
    GameHarness game;
    ConfigMan* cm = ConfigMan::Instance();
    GameMan* gm = GameMan::Instance();
    PlayerMan* pm = PlayerMan::Instance();
};

// One outcome on one list: what it does to the profile, the counters and analytics.
TEST_F(GameManRules, OutcomesMoveProgressAndCountersAsTheRulesSay) {
    struct Case {
        std::string name;
        LevelListType list;
        int profileLevel, stageLevel;  // before
        int played;                    // id of the level in play
        int failsBefore;
        std::function<void(GameMan&)> act;
        int profileLevelAfter, stageLevelAfter, currentLevelAfter, failsAfter, successAfter;
        std::string event;  // the analytics line, "" for none
    };
    const LevelListType N = LevelListType::Normal, G = LevelListType::Girl, W = LevelListType::Water;
    auto win = [](GameMan& g) { g.GameWin(); };
    auto replay = [](GameMan& g) { g.GameWinWithReplay(); };
    auto lose = [](GameMan& g) { g.GameOver(); };
    auto restart = [](GameMan& g) { g.OnRefresh(); };
    auto skip = [](GameMan& g) { g.SkipLevel(); };
    // Rows read as before, action, after. In the first win, level 5 is won with the profile at 5
    // after two failures: the profile and currentLevel go to 6, failures to 0, successes to 1. The
    // replay of 3 leaves the profile at 6 and moves currentLevel from 1 to 2. Skipping level 4
    // with the profile at 9 keeps 9, as progress does not go backwards, and a stage skip leaves
    // its three failures standing.
    const std::vector<Case> cases = {
        {"first win", N, 5, 1, 5, 2, win, 6, 1, 6, 0, 1, "trackEvent:LevelWin,param:{\"id\":\"5\"}"},
        {"win of the furthest after a replay", N, 6, 1, 6, 0, win, 7, 1, 7, 0, 1, "trackEvent:LevelWin,"},
        {"replay", N, 6, 1, 3, 1, replay, 6, 1, 2, 0, 1, ""},
        {"loss", N, 6, 1, 6, 3, lose, 6, 1, 1, 4, 0, "trackEvent:LevelLost,param:{\"id\":\"6\"}"},
        {"restart", N, 6, 1, 6, 3, restart, 6, 1, 1, 4, 0, "trackEvent:LevelRefresh,param:{\"id\":\"6\"}"},
        {"skip", N, 4, 1, 4, 5, skip, 5, 1, 5, 0, 0, "trackEvent:SkipLevel,param:{\"id\":\"4\"}"},
        {"skip of an older level", N, 9, 1, 4, 5, skip, 9, 1, 9, 0, 0, "trackEvent:SkipLevel,"},
        {"stage win", G, 6, 3, 3, 1, win, 6, 4, 4, 0, 1, "trackEvent:GirlLevelWin,param:{\"id\":\"3\"}"},
        {"stage win of an old level", G, 6, 5, 2, 1, win, 6, 5, 5, 0, 1, "trackEvent:GirlLevelWin,"},
        {"stage loss is not prefixed", G, 6, 3, 3, 0, lose, 6, 3, 1, 1, 0, "trackEvent:LevelLost,"},
        {"stage restart", W, 6, 2, 2, 0, restart, 6, 2, 1, 1, 0, "trackEvent:DivingLevelRefresh,"},
        {"stage skip keeps the failures", W, 6, 2, 2, 3, skip, 6, 3, 3, 3, 0, "trackEvent:DivingSkipLevel,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(c.list, c.profileLevel, c.stageLevel);
        gm->levelConfig = Level(c.played);
        gm->failCount = c.failsBefore;
        if (c.name == "replay") gm->currentLevel = 1;
        engine::Log::ClearHistory();
        c.act(*gm);
        EXPECT_EQ(pm->GetLevel(), c.profileLevelAfter);
        // For the normal list this reads the Girl list instead, which has to stay at 1: normal
        // outcomes must not touch stage progress.
        EXPECT_EQ(pm->GetStageLevel(c.list == N ? G : c.list), c.stageLevelAfter);
        EXPECT_EQ(gm->currentLevel, c.currentLevelAfter);
        EXPECT_EQ(gm->failCount, c.failsAfter);
        EXPECT_EQ(gm->successCount, c.successAfter);
        if (!c.event.empty()) {
            // A substring match: entries that end in a comma after the name check the event's name
            // and leave its parameters open.
            EXPECT_TRUE(engine::Log::HasLineContaining(c.event)) << c.event;
        } else {
            EXPECT_FALSE(engine::Log::HasLineContaining("trackEvent:"));
        }
        game.RunFrames(1);  // a skip loads the game scene
    }
}

TEST_F(GameManRules, ThreeLossesAndARestartCountFourUntilAWin) {
    Reset(LevelListType::Normal, 5, 1);
    gm->levelConfig = Level(5);
    for (int i = 0; i < 3; ++i) gm->GameOver();
    gm->OnRefresh();
    EXPECT_EQ(gm->failCount, 4);
    gm->GameWin();
    EXPECT_EQ(gm->failCount, 0);
    EXPECT_EQ(pm->GetLevel(), 6);
    // The win left currentLevel at 6. Replaying the older level 3 raises it to 7 while the profile
    // stays at 6, so the two need not agree.
    gm->levelConfig = Level(3);
    gm->GameWinWithReplay();
    EXPECT_EQ(gm->currentLevel, 7);
    EXPECT_EQ(pm->GetLevel(), 6);
}

TEST_F(GameManRules, StagePrefixesNameEveryList) {
    const std::map<LevelListType, std::string> prefixes = {
        {LevelListType::Normal, ""},        {LevelListType::Girl, "Girl"}, {LevelListType::Stone, "Stone"},
        {LevelListType::Water, "Diving"},   {LevelListType::Wasp, "Queue"}, {LevelListType::Hidding, "Hidding"},
        {LevelListType::Bat, "Bat"},        {static_cast<LevelListType>(9), ""}};
    for (auto [list, prefix] : prefixes) {
        gm->levelListType = list;
        EXPECT_EQ(gm->GetStageNamePrefix(), prefix) << static_cast<int>(list);
        // Any list but Normal counts as a stage list, even the value 9, which has no prefix of its
        // own.
        EXPECT_EQ(gm->IsStageLevel(), list != LevelListType::Normal);
    }
    gm->levelListType = LevelListType::Girl;
    pm->SetStageLevel(LevelListType::Girl, 7);
    // The unlocked level follows the list in play: 7 from the stage map here, 12 from the
    // profile's main level further down.
    EXPECT_EQ(gm->GetUnlockLevel(), 7);
    gm->levelListType = LevelListType::Normal;
    pm->ForceSetLevel(12);
    EXPECT_EQ(gm->GetUnlockLevel(), 12);
}

TEST_F(GameManRules, SkippingTheLastLevelShowsAllCompletedThenReplaysIt) {
    gm->showedNetwork = true;  // no network notice over the screen
    game.LoadScene("StartScene");  // a screen for the notice to open over
    int last = cm->GetMaxLevel(LevelListType::Normal);
    Reset(LevelListType::Normal, last, 1);
    gm->levelConfig = cm->GetLevelConfig(last, LevelListType::Normal, "a");
    gm->SkipLevel();
    // Progress moves past the end although no level has that id; the notice, not SkipLevel, starts
    // the load, hence nothing is pending yet.
    EXPECT_EQ(pm->GetLevel(), last + 1);
    EXPECT_FALSE(engine::SceneManager::Get().HasPendingLoad());
    game.RunFrames(2);
    EXPECT_EQ(game.LabelText("lbInfo"), engine::Localization::Get("all_completed"));
    // Guards the check above, which would also pass if the text were missing and both sides showed
    // the bare key.
    EXPECT_NE(engine::Localization::Get("all_completed"), "all_completed");

    engine::Button* ok = nullptr;
    engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
        if (g.name == "btnOk" && g.activeInHierarchy()) ok = g.GetComponent<engine::Button>();
    });
    ASSERT_NE(ok, nullptr);
    ok->onClick();
    game.RunFrames(3);
    ASSERT_NE(game.scene(), nullptr);
    // The profile stands at last + 1, which has no level, so the last one is opened again.
    EXPECT_EQ(game.scene()->config->id, last);

    // Not the last level: straight on, no notice.
    gm->levelConfig = cm->GetLevelConfig(last - 1, LevelListType::Normal, "a");
    gm->EnterNextLevel();
    EXPECT_TRUE(engine::SceneManager::Get().HasPendingLoad());
}

TEST_F(GameManRules, WeightedDrawsStayInTheirRowsAndFallBackToTheFirst) {
    struct Case {
        std::string name;
        GameMan::Table table;
        std::set<int> allowed;  // empty: the span of the table's rows
        int lo, hi;
    };
    const std::vector<Case> cases = {
        {"balls", Constant::MultiBallsPossibility, {}, 3, 10},
        {"claim", Constant::MultiClaimPossibility, {}, 5, 20},
        {"diamonds", Constant::MultiDiamondsPossibility, {}, 21, 100},
        {"zero weight never drawn", {{7, 7, 0}, {8, 8, 100}}, {8}, 8, 8},
        {"weights short of 100", {{1, 1, 10}, {50, 50, 20}}, {1, 50}, 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, int> seen;
        for (int i = 0; i < 4000; ++i) ++seen[gm->GetRandomCfg(c.table)];
        EXPECT_GE(seen.begin()->first, c.lo);
        EXPECT_LE(seen.rbegin()->first, c.hi);
        if (!c.allowed.empty()) {
            for (auto [v, n] : seen) EXPECT_TRUE(c.allowed.count(v)) << v;
        } else {
            // Together with the bounds this shows that no value is left out: the diamonds rows
            // span 21 to 100, so 80 different values have to turn up in 4000 draws.
            EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << "every value of the rows is reachable";
        }
    }
    // The fallback gives the first row the 70 points nobody claimed: about 80% against 20%.
    std::map<int, int> seen;
    for (int i = 0; i < 10000; ++i) ++seen[gm->GetRandomCfg({{1, 1, 10}, {50, 50, 20}})];
    // The standard deviation of this share over 10000 draws is about 0.004, so 0.03 leaves wide
    // room for chance but not for a fallback to the other row.
    EXPECT_NEAR(seen[1] / 10000.0, 0.8, 0.03);
    // The claim table's first row (5..7) weighs 10%; a fallback would have made it larger.
    int low = 0;
    for (int i = 0; i < 10000; ++i) low += gm->GetPassWinMulti() <= 7;
    EXPECT_NEAR(low / 10000.0, 0.10, 0.02);
    // An empty table has no first row to fall back to and gives 0.
    EXPECT_EQ(gm->GetRandomCfg({}), 0);
}

TEST_F(GameManRules, RandomSkinsAreUnownedNonRewardOnesWithTheirKindSet) {
    std::vector<SkinConfigPtr> list = {Skin(1), Skin(2, SkinRewardType::Reward), Skin(3), Skin(4, SkinRewardType::WatchAds)};
    pm->SetClaimedSkin(3, ItemType::EGG_SKIN);  // another kind's: does not count
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        SkinConfigPtr s = gm->GetRandomSkinCfg(list, ItemType::SKIN);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->itemType, ItemType::SKIN);
        drawn.insert(s->id);
    }
    EXPECT_EQ(drawn, (std::set<int>{3, 4}));  // 1 is owned from the start, 2 is a reward
    EXPECT_FALSE(gm->IsSkinAllUnlocked(list, ItemType::SKIN));

    pm->SetClaimedSkin(3, ItemType::SKIN);
    pm->SetClaimedSkin(4, ItemType::SKIN);
    // Just the reward skin 2 is still unowned. It cannot be drawn, so the draw gives null and the
    // list counts as unlocked; a list that is empty or holds rewards alone counts as unlocked too.
    EXPECT_EQ(gm->GetRandomSkinCfg(list, ItemType::SKIN), nullptr);
    EXPECT_TRUE(gm->IsSkinAllUnlocked(list, ItemType::SKIN));
    EXPECT_TRUE(gm->IsSkinAllUnlocked({}, ItemType::SKIN));
    EXPECT_TRUE(gm->IsSkinAllUnlocked({Skin(9, SkinRewardType::Reward)}, ItemType::EGG_SKIN));

    // Either kind first, the other when the first is exhausted, null when both are.
    cm->skinConfigs = {Skin(1), Skin(2)};
    cm->skin2Configs = {Skin(1), Skin(5)};
    std::map<ItemType, int> kinds;
    // One skin is left in either kind, 2 and 5, since 1 is owned from the start in both. The first
    // kind tried is picked at about even odds.
    for (int i = 0; i < 400; ++i) ++kinds[gm->GetAllRandomSkinConfig()->itemType];
    EXPECT_NEAR(kinds[ItemType::SKIN] / 400.0, 0.5, 0.1);
    pm->SetClaimedSkin(2, ItemType::SKIN);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(gm->GetAllRandomSkinConfig()->itemType, ItemType::EGG_SKIN);
    pm->SetClaimedSkin(5, ItemType::EGG_SKIN);
    EXPECT_EQ(gm->GetAllRandomSkinConfig(), nullptr);

    for (auto [type, name] : std::map<ItemType, std::string>{
             {ItemType::SKIN, "Bird"}, {ItemType::EGG_SKIN, "Egg"}, {ItemType::WALL_SKIN, "Wall"}, {ItemType::HINT, "None"}}) {
        EXPECT_EQ(GameMan::GetItemName(type), name);
        EXPECT_EQ(GameMan::GetItemAtlasName(type), "SkinsUI");
    }
}

TEST_F(GameManRules, ANewSkinIsOfferedOnlyAtTheFirstWinOfEverySixthLevel) {
    cm->skinConfigs = {Skin(1), Skin(2)};
    cm->skin2Configs = {Skin(1)};
    struct Case {
        int levelId, profileLevel;
        bool offered;
    };
    game.LoadScene("StartScene");
    // Level 12 is a multiple of six, and a profile at 13 means it was just won for the first time;
    // at 14 it had been passed before. Level 11 is no multiple, and 0 is refused although six
    // divides it.
    for (Case c : {Case{12, 13, true}, Case{12, 14, false}, Case{11, 12, false}, Case{6, 7, true}, Case{0, 1, false}}) {
        pm->ForceSetLevel(c.profileLevel);
        int ended = 0;
        EXPECT_EQ(gm->ShowNewSkin(c.levelId, [&] { ++ended; }), c.offered) << c.levelId << "/" << c.profileLevel;
        EXPECT_EQ(ended, 0);  // an offer goes on only once it is closed
        if (!c.offered) continue;
        game.RunFrames(1);
        auto* offer = DialogManager::Instance()->Top();
        ASSERT_TRUE(offer && offer->GetComponent<VorpaneFreeSkinComponent>());
        engine::EventSystem::FindButton("btnClose")->Click();
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    }
    pm->SetClaimedSkin(2, ItemType::SKIN);  // nothing left to give
    pm->ForceSetLevel(13);
    int ended = 0;
    // With nothing to offer the answer is false and the callback stays uncalled, so the caller has
    // to go on by itself.
    EXPECT_FALSE(gm->ShowNewSkin(12, [&] { ++ended; }));
    EXPECT_EQ(ended, 0);
}

}  // namespace
