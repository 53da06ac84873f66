// The desktop advert network: its settings, its answers and its adverts on
// screen over the real game, headless.
#include "engine/ads/AdNetwork.h"
#include "engine/ads/HouseAdViews.h"
#include "engine/app/RunHealth.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"
#include "services/AdNetworkSetup.h"
#include "services/MaxManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AdNetwork;
using engine::AdNetworkSettings;

// Each row is one "key=value" assignment with the answer Apply must give. The rows mark the edges
// of the ranges: a rate may be exactly 1 but not 1.5 or -0.1, loadSeconds may be 0 while
// rewardedSeconds may not, and initFailures takes whole numbers only. An unknown key, an empty key
// and a missing "=" are refused too.
TEST(AdNetworkSettingsTest, ValuesOutsideTheirRangeAreRefusedWithTheKey) {
    struct Case {
        const char* assignment;
        bool ok;
    };
    const Case cases[] = {
        {"interstitialFill=0.25", true}, {"interstitialFill=1.5", false}, {"rewardedFill=-0.1", false},
        {"loadSeconds=0", true},         {"loadSeconds=nan", false},      {"initFailures=2", true},
        {"initFailures=1.5", false},     {"rewardedSeconds=0", false},    {"seed=42", true},
        {"showRaises=rewarded", true},   {"showRaises=yes", false},       {"noSuchSetting=1", false},
        {"=1", false},                   {"loadSeconds", false},          {"displayFailureRate=1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        // Settings and message are new for each row, so neither an accepted value nor an old error
        // text can carry over and make a later row pass.
        AdNetworkSettings s;
        std::string error;
        EXPECT_EQ(s.Apply(c.assignment, error), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    // The table checks only the answer; this checks that an accepted value really lands in its
    // field.
    AdNetworkSettings s;
    std::string error;
    ASSERT_TRUE(s.Apply("interstitialFill=0.25", error));
    EXPECT_DOUBLE_EQ(s.interstitialFill, 0.25);
}

TEST(AdNetworkSettingsTest, ABrokenFileNamesItselfAndWhatIsWrong) {
    // Only the last text is broken JSON, with its closing brace missing. The others parse but have
    // the wrong shape: a string or a boolean where a number belongs, an unknown advert format, an
    // array in place of the adUnits object, and an array at the root.
    const char* texts[] = {
        R"({"loadSeconds": "soon"})",
        R"({"loadSeconds": true})",
        R"({"adUnits": {"0e9558c1530a493a": "video"}})",
        R"({"adUnits": ["0e9558c1530a493a"]})",
        R"([1, 2])",
        R"({"loadSeconds": 1)",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        AdNetworkSettings s;
        try {
            s.Read(text, "AdNetwork.json");
            // Reached only when Read returns without throwing. ADD_FAILURE records the failure and
            // lets the loop go on to the remaining texts.
            ADD_FAILURE() << "read";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("AdNetwork.json"), std::string::npos) << e.what();
        }
    }
}

class AdNetworkTest : public ::testing::Test {
protected:
    GameHarness game;
    AdNetwork& ads = AdNetwork::Get();

    // Feeds the changes through the same static list that AdNetworkSetup::Load reads. The list
    // outlives the fixture, so it is emptied after loading; otherwise a later Load in this process
    // would apply these changes again.
    void Configure(const std::vector<std::string>& changes) {
        AdNetworkSetup::commandLine = changes;
        AdNetworkSetup::Load();
        AdNetworkSetup::commandLine.clear();
    }
    // Call Configure first. One second is enough because a try ends 0.5 s after it starts. The
    // ASSERT leaves only this helper on failure, not the test that called it.
    void Initialise() {
        ads.SetSdkKey(AppConstant::SdkKey);
        ads.InitializeSdk();
        game.RunSeconds(1);
        ASSERT_TRUE(ads.IsInitialized());
    }
};

TEST_F(AdNetworkTest, NoticesArriveFromTheFrameLoopNeverInsideTheCall) {
    Configure({"loadSeconds=0", "interstitialCloseSeconds=0"});
    Initialise();
    std::vector<std::string> seen;
    ads.interstitial.loaded.Add([&](const std::string&, const engine::AdInfo&) { seen.push_back("loaded"); });
    ads.interstitial.displayed.Add([&](const std::string&, const engine::AdInfo&) { seen.push_back("displayed"); });
    ads.interstitial.hidden.Add([&](const std::string&, const engine::AdInfo&) { seen.push_back("hidden"); });
    ads.LoadInterstitial(AppConstant::InterstitialAdUnit);
    // Even with loadSeconds=0 the notice is not given inside the call; it takes a frame to deliver
    // it.
    EXPECT_TRUE(seen.empty());
    game.RunFrames(1);
    ASSERT_EQ(seen, std::vector<std::string>{"loaded"});
    ads.ShowInterstitial(AppConstant::InterstitialAdUnit, "default");
    // Still only "loaded": showing queues "displayed" for a later frame in the same way.
    EXPECT_EQ(seen.size(), 1u);
    game.RunFrames(2);
    // Can close at once because interstitialCloseSeconds is 0. The "hidden" notice then waits for
    // the next frame, so the count below stays at 2.
    ASSERT_TRUE(ads.CloseFullScreen());
    EXPECT_EQ(seen.size(), 2u);
    game.RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
}

TEST_F(AdNetworkTest, ASubscriberThatThrowsLosesOnlyItsOwnNotice) {
    Configure({"loadSeconds=0"});
    Initialise();
    ads.interstitial.loaded.Add([](const std::string&, const engine::AdInfo&) { throw std::runtime_error("broken"); });
    bool rewardedLoaded = false;
    ads.rewarded.loaded.Add([&](const std::string&, const engine::AdInfo&) { rewardedLoaded = true; });
    ads.LoadInterstitial(AppConstant::InterstitialAdUnit);
    ads.LoadRewardedAd(AppConstant::RewardedAdUnit);
    // With loadSeconds=0 both notices fall due in this single frame, so the rewarded one must get
    // through in the same frame as the exception.
    game.RunFrames(1);
    EXPECT_TRUE(rewardedLoaded);
    EXPECT_TRUE(engine::RunHealth::Has(engine::RunFault::AssetError)) << "the fault is reported";
}

TEST_F(AdNetworkTest, UnknownOrMismatchedAdUnitsAreAnsweredWithLoadFailures) {
    Configure({});
    Initialise();
    std::vector<std::string> failed;
    ads.interstitial.loadFailed.Add([&](const std::string& unit, const engine::AdError&) { failed.push_back(unit); });
    ads.rewarded.loadFailed.Add([&](const std::string& unit, const engine::AdError&) { failed.push_back(unit); });
    ads.LoadInterstitial("00000000000000ff");
    ads.LoadInterstitial(AppConstant::RewardedAdUnit);  // a rewarded unit asked for an interstitial
    ads.LoadRewardedAd(AppConstant::RewardedAdUnit);
    game.RunSeconds(1);
    // Both handlers write to one list, so its exact content also proves that the third load did
    // not fail. The rewarded unit appears here because of the interstitial request for it.
    EXPECT_EQ(failed, (std::vector<std::string>{"00000000000000ff", AppConstant::RewardedAdUnit}));
    EXPECT_FALSE(ads.IsInterstitialReady(AppConstant::RewardedAdUnit));
    EXPECT_FALSE(ads.IsInterstitialReady("00000000000000ff"));
    EXPECT_TRUE(ads.IsRewardedAdReady(AppConstant::RewardedAdUnit));
}

// Configured to fail twice. The 20 s wait runs from the end of a try: the first ends at 0.5 s, the
// second runs from 20.5 to 21 s and the third from 41 to 41.5 s. The checks at 41 and 42 s
// therefore stand on either side of the success.
TEST_F(AdNetworkTest, TheAdapterRetriesAFailedInitialisationAfterTwentySeconds) {
    Configure({"initFailures=2"});
    auto* max = MaxManager::Instance();
    max->Init(AppConstant::BannerAdUnit, AppConstant::InterstitialAdUnit, AppConstant::RewardedAdUnit);
    // Tries end 0.5 s after they start: at 0.5 and 21 s they fail, at 41.5 s it works.
    game.RunSeconds(41.f);
    EXPECT_FALSE(ads.IsInitialized());
    game.RunSeconds(1.f);
    EXPECT_TRUE(ads.IsInitialized()) << "the third try works";
    // The test requests no adverts itself; the adapter does so once initialised, and this leaves
    // time for them to load.
    game.RunSeconds(1.5f);
    EXPECT_TRUE(max->IsInterstitialReady());
    EXPECT_TRUE(max->IsRewardedReady());
    EXPECT_TRUE(max->IsBannerReady());
    EXPECT_TRUE(ads.hasUserConsent());
    EXPECT_FALSE(ads.isAgeRestrictedUser());
    EXPECT_FALSE(ads.doNotSell());
    EXPECT_FALSE(ads.userId().empty());
}

TEST_F(AdNetworkTest, AMalformedSdkKeyNeverInitialises) {
    Configure({});
    ads.SetSdkKey("short-key");
    ads.InitializeSdk();
    game.RunSeconds(2);
    EXPECT_FALSE(ads.IsInitialized());
}

// The screen point (bottom-left origin) of a canvas point.
glm::vec2 ScreenOf(glm::vec2 canvas) {
    // Canvas points are measured from the centre of the screen, hence the shift by half its size
    // after scaling. With scale 2 on an 800 by 600 screen, (10, -50) becomes (420, 200).
    float s = engine::Canvas::Scale();
    return {canvas.x * s + engine::Screen::width() * 0.5f, canvas.y * s + engine::Screen::height() * 0.5f};
}

// Down and up are fed in separate frames so that they count as a press and a release. The two
// frames after the release let a resulting click notice arrive before the caller checks it.
void Press(GameHarness& game, glm::vec2 screen) {
    auto& in = engine::Input::Get();
    in.FeedDown(0, screen);
    game.RunFrames(1);
    in.FeedUp(0, screen);
    game.RunFrames(2);
}

TEST_F(AdNetworkTest, AnAdvertOnScreenTakesThePressesMeantForTheGameBeneath) {
    Configure({"loadSeconds=0", "interstitialCloseSeconds=1"});
    game.LoadScene("StartScene");
    Initialise();
    engine::Button* play = engine::EventSystem::FindButton("btnPlay");
    ASSERT_NE(play, nullptr);
    glm::vec2 at = ScreenOf(engine::UIRect::Of(*play->gameObject()).centre);
    // Shows that the point hits the play button while no advert is up, so the later difference
    // comes from the advert alone.
    ASSERT_EQ(engine::EventSystem::ButtonAt(at), play);

    int clicks = 0;
    ads.interstitial.clicked.Add([&](const std::string&, const engine::AdInfo&) { ++clicks; });
    ads.LoadInterstitial(AppConstant::InterstitialAdUnit);
    game.RunFrames(2);
    ads.ShowInterstitial(AppConstant::InterstitialAdUnit, "default");
    game.RunFrames(2);
    Press(game, at);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(engine::EventSystem::IsPointerOverControl(at));
    game.RunFrames(2);
    // The play button did not get the press, or the scene could have changed.
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "StartScene");

    // The close button, before its time and after it.
    glm::vec2 close = ScreenOf(engine::FullScreenAdView::CloseCentre());
    Press(game, close);
    // The close button does nothing until interstitialCloseSeconds, here 1, has passed.
    EXPECT_EQ(ads.FullScreenFormat(), "interstitial");
    game.RunSeconds(1);
    Press(game, close);
    EXPECT_TRUE(ads.FullScreenFormat().empty());
    EXPECT_EQ(engine::EventSystem::ButtonAt(at), play);
}

TEST_F(AdNetworkTest, ABannerTakesPressesOnlyOnItsStrip) {
    Configure({"loadSeconds=0"});
    game.LoadScene("StartScene");
    Initialise();
    int clicks = 0;
    ads.banner.clicked.Add([&](const std::string&, const engine::AdInfo&) { ++clicks; });
    ads.CreateBanner(AppConstant::BannerAdUnit, engine::BannerPosition::BottomCenter);
    ads.SetBannerWidth(AppConstant::BannerAdUnit, 400);
    game.RunFrames(2);
    ads.ShowBanner(AppConstant::BannerAdUnit);
    // The canvas origin is its centre, so the bottom edge lies at minus half the height. On a
    // canvas 1000 high, bottom is -500, the press at bottom + 40 lands at -460, and -bottom - 40
    // gives 460, equally far from the top edge.
    float bottom = -engine::Canvas::Size().y * 0.5f;
    EXPECT_TRUE(engine::EventSystem::IsPointerOverControl(ScreenOf({0.f, bottom + 40.f})));
    Press(game, ScreenOf({0.f, bottom + 40.f}));
    EXPECT_EQ(clicks, 1);
    ads.UpdateBannerPosition(AppConstant::BannerAdUnit, engine::BannerPosition::TopCenter);
    Press(game, ScreenOf({0.f, bottom + 40.f}));
    EXPECT_EQ(clicks, 1) << "the strip moved to the top";
    Press(game, ScreenOf({0.f, -bottom - 40.f}));
    EXPECT_EQ(clicks, 2);
    ads.HideBanner(AppConstant::BannerAdUnit);
    Press(game, ScreenOf({0.f, -bottom - 40.f}));
    EXPECT_EQ(clicks, 2);

    // A banner shown while a full-screen advert is up stays under it.
    int fullScreenClicks = 0;
    ads.interstitial.clicked.Add([&](const std::string&, const engine::AdInfo&) { ++fullScreenClicks; });
    ads.LoadInterstitial(AppConstant::InterstitialAdUnit);
    game.RunFrames(2);
    ads.ShowInterstitial(AppConstant::InterstitialAdUnit, "default");
    // The banner is shown after the interstitial on purpose: being shown last must not put it on
    // top. It is still placed at the top, so the press below falls on its strip, yet the
    // full-screen advert gets the click.
    ads.ShowBanner(AppConstant::BannerAdUnit);
    Press(game, ScreenOf({0.f, -bottom - 40.f}));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(fullScreenClicks, 1);
}

}  // namespace
