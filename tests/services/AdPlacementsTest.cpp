// Where the game asks for adverts, played through the real scenes headless:
// the verdict's interstitials, the retry, the home screen's banner, removal.
#include "core/DialogManager.h"
#include "engine/ads/AdNetwork.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "game/VorpaneGameScene.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "services/AdNetworkSetup.h"
#include "services/AppsMan.h"
#include "services/MaxManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::AdNetwork;

constexpr int64_t kStart = 1'790'000'000'000;  // the wall clock at start-up
constexpr int kLevel = 7;

class AdPlacementsTest : public ::testing::Test {
protected:
    GameHarness game;
    AdNetwork& ads = AdNetwork::Get();

    // The app shell started as the first scene starts it, adverts loaded.
    void Start() {
        AdNetworkSetup::commandLine = {"interstitialCloseSeconds=2"};
        AdNetworkSetup::Load();
        AdNetworkSetup::commandLine.clear();
        At(0);
        AppsMan::Instance()->Init();
        auto* max = MaxManager::Instance();
        for (int frames = 0; frames < 300 && !(max->IsInterstitialReady() && max->IsBannerReady()); ++frames)
            game.RunFrames(1);
        ASSERT_TRUE(max->IsInterstitialReady());
    }
    static void At(double seconds) { engine::Clock::SetFixed(kStart + std::llround(seconds * 1000.0)); }
    void PlayLevel() {
        PlayerMan::Instance()->GetPlayer().level = kLevel;
        game.PlayLevel(kLevel);
        ASSERT_TRUE(game.scene() && game.scene()->levelLoaded());
    }
    static LevelConfigPtr Level() { return ConfigMan::Instance()->levelConfigs.at(kLevel - 1); }
    void DrawSolution() {
        for (const auto& h : Level()->lineHints) {
            game.DrawLine({h.points[0].x, h.points[0].y}, {h.points[1].x, h.points[1].y});
            game.RunSeconds(0.15f);
        }
    }
    void DrawLosingLine() { game.DrawLine({-3.f, 0.45f}, {3.f, 0.45f}, 0.3f); }
    bool HasDialog() const { return DialogManager::Instance()->HasDialog(); }
};

// After the verdict the scene waits for the advert, then goes on as it does
// without one.
TEST_F(AdPlacementsTest, TheVerdictWaitsForItsInterstitial) {
    struct Case {
        const char* name;
        bool win;
        double clock;  // seconds after start-up when the line is drawn
        bool advert;
    };
    const Case cases[] = {
        {"a win within the interval", true, 20, false},
        {"a win after it", true, 41, true},
        {"a loss within the interval", false, 20, false},
        {"a loss after it", false, 41, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        Start();
        PlayLevel();
        At(c.clock);
        if (c.win) DrawSolution();
        else DrawLosingLine();
        game.RunSeconds(c.win ? 1.0f : 2.05f);  // the request has come
        EXPECT_EQ(ads.FullScreenFormat(), c.advert ? "interstitial" : "");
        if (c.advert) {
            game.RunSeconds(4);
            EXPECT_FALSE(HasDialog()) << "nothing goes on under the advert";
            EXPECT_EQ(game.scene()->currentSliceCount, 1) << "the attempt waits under the advert";
            ASSERT_TRUE(ads.CloseFullScreen());
        }
        // The result: 0.9 s to the dialog after a win, 0.3 s to the restart after a loss.
        game.RunSeconds(c.win ? 0.8f : 0.2f);
        EXPECT_FALSE(HasDialog());
        EXPECT_EQ(game.scene()->currentSliceCount, 1);
        game.RunSeconds(0.3f);
        if (c.win) {
            EXPECT_TRUE(HasDialog()) << "the win dialog";
        } else {
            EXPECT_EQ(game.scene()->currentSliceCount, 0) << "a fresh attempt";
            EXPECT_EQ(game.scene()->gameStep, GameStep::Draw);
            EXPECT_FALSE(HasDialog());
        }
    }
}

TEST_F(AdPlacementsTest, RetryAsksForAnInterstitialOutsideTryMode) {
    for (bool tryMode : {false, true}) {
        SCOPED_TRACE(tryMode ? "try mode" : "normal");
        GameHarness fresh;
        Start();
        if (tryMode) {
            GameMan::Instance()->TryLevel(Level());
            game.LoadScene("GameScene");
        } else {
            PlayLevel();
        }
        At(41);
        game.scene()->RetryClicked();
        game.RunFrames(3);
        EXPECT_EQ(ads.FullScreenFormat(), tryMode ? "" : "interstitial");
        EXPECT_TRUE(game.scene()->levelLoaded()) << "the fresh attempt is there beneath";
    }
}

TEST_F(AdPlacementsTest, TheHomeScreenShowsTheBottomBannerUntilItIsLeft) {
    Start();
    game.LoadScene("StartScene");
    EXPECT_TRUE(ads.BannerShowing());
    EXPECT_EQ(ads.bannerPosition(), engine::BannerPosition::BottomCenter);
    PlayLevel();
    EXPECT_FALSE(ads.BannerShowing());
    game.LoadScene("StartScene");
    EXPECT_TRUE(ads.BannerShowing());
    // Taking the removal of ads takes the banner away at once, and for good.
    PlayerMan::Instance()->SetRemoveAds();
    EXPECT_FALSE(ads.BannerShowing());
    PlayLevel();
    game.LoadScene("StartScene");
    EXPECT_FALSE(ads.BannerShowing());
}

}  // namespace
