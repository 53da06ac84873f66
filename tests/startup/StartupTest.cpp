/*
 * Checks how the game starts: the quality level picked from memory, the hand-over from the loading
 * scene to the home screen, and the reminders that stand while the app is paused. The two scene
 * tests build a GameHarness first and then load LoadingScene, after which the managers they read
 * are in place.
 */
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/scene/Scene.h"
#include "progression/ConfigMan.h"
#include "services/NotificationManager.h"
#include "startup/GamePrepare.h"
#include "startup/LoadingScene.h"
#include "startup/LogicMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(Startup, QualityLevelByMemory) {
    struct Case {
        int mb, level;
    };
    // Both sides of each step are covered: 2048 still gives 0, 2049 and 3096 give 3, and 3097
    // gives 5.
    for (auto c : {Case{1024, 0}, Case{2048, 0}, Case{2049, 3}, Case{3072, 3}, Case{3096, 3}, Case{3097, 5}, Case{4096, 5}})
        EXPECT_EQ(LoadingScene::QualityForMemory(c.mb), c.level) << c.mb;
}

TEST(Startup, TheLoadingSceneEntersTheHomeScreenAndLoadsTheDataOnce) {
    GameHarness game;
    auto* cm = ConfigMan::Instance();
    cm->levelConfigs.pop_back();  // a reload would bring it back
    size_t count = cm->levelConfigs.size();
    game.LoadScene("LoadingScene");
    EXPECT_TRUE(LogicMan::Instance()->started);
    EXPECT_EQ(cm->levelConfigs.size(), count) << "tables are read once per process";
    EXPECT_TRUE(NotificationManager::Instance()->registered());
    game.RunSeconds(1.5f);
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "StartScene");
}

TEST(Startup, PauseSchedulesThirteenRemindersOnceAndResumeCancelsThem) {
    GameHarness game;
    game.LoadScene("LoadingScene");
    ASSERT_NE(GamePrepare::instance, nullptr);
    auto* gp = GamePrepare::instance;
    auto* n = NotificationManager::Instance();
    engine::Log::ClearHistory();
    const int64_t now = 1766500000000;
    // A fixed clock lets each reminder time be compared exactly with now plus whole days.
    engine::Clock::SetFixed(now);
    gp->OnApplicationPause(true);
    gp->OnApplicationPause(true);  // a repeated notice does nothing
    EXPECT_TRUE(engine::Log::HasLineContaining("OnApplicationPause:True"));
    auto pending = n->pending();
    // Must stop the test on a wrong size, because the loop below indexes thirteen entries.
    ASSERT_EQ(pending.size(), 13u);
    const int days[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30};
    for (int i = 0; i < 13; ++i) {
        const auto& r = pending[i];
        // The LL suffix keeps the product in 64 bits: 30 days is 2,592,000,000 ms, more than a
        // 32-bit int holds.
        EXPECT_EQ(r.fireAtMs, now + days[i] * 86400000LL);
        EXPECT_EQ(r.badgeNumber, i + 1);
        EXPECT_EQ(r.alertAction, "Vorpane");
    }
    EXPECT_EQ(pending[0].alertText, pending[6].alertText) << "texts 1 to 6, then again";
    EXPECT_NE(pending[0].alertText, pending[1].alertText);
    gp->OnApplicationPause(false);
    EXPECT_TRUE(n->pending().empty());
    gp->OnApplicationFocus(false);
    EXPECT_TRUE(engine::Log::HasLineContaining("OnApplicationFocus:False"));
}

}  // namespace
