// The mediation adapter over the real desktop advert network, headless, on
// the game's timers.
#include "engine/ads/AdNetwork.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "progression/AppConstant.h"
#include "services/AdNetworkSetup.h"
#include "services/MaxManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::AdNetwork;

class MaxManagerTest : public ::testing::Test {
protected:
    GameHarness game;
    AdNetwork& ads = AdNetwork::Get();

    // The shipped settings with the test's changes, then the adapter started
    // the way the game starts it.
    MaxManager* Start(const std::vector<std::string>& changes = {}) {
        // This start does not wait for any load, so tests run frames until the format they need is
        // ready. The list is static and is emptied once Load has read it.
        AdNetworkSetup::commandLine = changes;
        AdNetworkSetup::Load();
        AdNetworkSetup::commandLine.clear();
        // Cleared before Init, so lines logged while the adapter starts are counted too.
        engine::Log::ClearHistory();
        auto* max = MaxManager::Instance();
        max->Init(AppConstant::BannerAdUnit, AppConstant::InterstitialAdUnit, AppConstant::RewardedAdUnit);
        return max;
    }
    // Runs frames until `done` holds or `seconds` of game time have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // Frames are counted at 60 a second, so 5 seconds gives 300 tries. The condition is asked
        // once per frame, which lets a test sample values inside it, and once more after the last
        // frame.
        for (int frames = static_cast<int>(seconds * 60.0); frames > 0; --frames) {
            if (done()) return true;
            game.RunFrames(1);
        }
        return done();
    }
    static int Lines(const std::string& text) { return engine::Log::CountLinesContaining(text); }
};

TEST_F(MaxManagerTest, FailedLoadsWaitTwoFourEightSecondsAndASuccessResetsTheWait) {
    auto* max = Start({"interstitialFill=0", "interstitialCloseSeconds=0"});
    const std::string unit = AppConstant::InterstitialAdUnit;
    double lastFailure = -1.0;
    std::vector<double> waits;  // from each failure to the next load request
    ads.interstitial.loadFailed.Add([&](const std::string&, const engine::AdError&) { lastFailure = engine::Time::time(); });
    int seen = 0;
    // Sees a new request by the growing count, once per frame. While lastFailure is negative the
    // request is noted but yields no wait, which keeps the very first load out of the list.
    auto watch = [&] {
        if (ads.LoadRequests(unit) > seen) {
            seen = ads.LoadRequests(unit);
            if (lastFailure >= 0) waits.push_back(engine::Time::time() - lastFailure);
        }
    };
    struct Step {
        double wait;   // expected from the failure before
        int attempts;  // failed loads in a row after it fails
    };
    // The wait doubles with the failures in a row: 2 s after the first, 4 after the second, 8
    // after the third.
    const Step steps[] = {{2, 2}, {4, 3}, {8, 4}};
    ASSERT_TRUE(RunUntil([&] { watch(); return max->interstitialRetryAttempt() == 1; }, 5));
    for (const Step& s : steps) {
        size_t before = waits.size();
        ASSERT_TRUE(RunUntil([&] { watch(); return waits.size() > before; }, 20)) << "no reload after " << s.wait;
        // Two frames of slack, because both the reload and its detection fall on frame boundaries.
        EXPECT_NEAR(waits.back(), s.wait, 2.0 / 60) << "wait before attempt " << s.attempts;
        // The loop stops with the fourth load still under way, since the fill has to change before
        // that load finishes.
        if (s.attempts == 4) break;  // this load is let through below
        ASSERT_TRUE(RunUntil([&] { watch(); return max->interstitialRetryAttempt() == s.attempts; }, 5));
    }
    // The fourth load fills: the count goes back to 0.
    ads.settings().interstitialFill = 1;
    ASSERT_TRUE(RunUntil([&] { return max->IsInterstitialReady(); }, 5));
    EXPECT_EQ(max->interstitialRetryAttempt(), 0);

    // After the advert is closed the next load fails: 2 s again.
    ads.settings().interstitialFill = 0;
    max->ShowInterstitial("default");
    game.RunFrames(2);
    ASSERT_TRUE(ads.CloseFullScreen());
    size_t before = waits.size();
    // Back to negative so that the load started by the close is not taken for a reload after an
    // old failure; the next wait is then measured from the new one.
    lastFailure = -1;
    ASSERT_TRUE(RunUntil([&] { watch(); return lastFailure >= 0; }, 5));
    ASSERT_TRUE(RunUntil([&] { watch(); return waits.size() > before; }, 5));
    EXPECT_NEAR(waits.back(), 2.0, 2.0 / 60);
    EXPECT_EQ(max->interstitialRetryAttempt(), 1);
}

TEST_F(MaxManagerTest, RewardedBackOffHasItsOwnCount) {
    auto* max = Start({"rewardedFill=0"});
    // Two rewarded failures in a row while the interstitial has loaded: a shared counter would
    // show up as a value other than 0 below.
    ASSERT_TRUE(RunUntil([&] { return max->rewardedRetryAttempt() == 2; }, 10));
    EXPECT_EQ(max->interstitialRetryAttempt(), 0);
    EXPECT_TRUE(max->IsInterstitialReady());
}

TEST_F(MaxManagerTest, ARewardedVideoThatCannotPlayAnswersFalseOnceAndLoadsAgainAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        const char* designEvent;
    };
    // The succeeded event tells that the show call went through, not that a video played: a
    // display failure comes after it. When the call itself raises, the error event is logged.
    const Case cases[] = {
        {"display failure", {"displayFailureRate=1"}, "analytics design:RewardedHint:succeeded"},
        {"show raises", {"showRaises=rewarded"}, "analytics design:RewardedErrorHint:UserQuitBeforeEndingAd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        auto* max = Start(c.settings);
        ASSERT_TRUE(RunUntil([&] { return max->IsRewardedReady(); }, 5));
        int loads = ads.LoadRequests(AppConstant::RewardedAdUnit);
        std::vector<bool> answers;
        int loadsAtAnswer = -1;
        max->ShowRewardedVideo([&](bool ok) {
            answers.push_back(ok);
            // Records the load count at the moment of the answer, to tell whether the reload had
            // been asked for by then.
            loadsAtAnswer = ads.LoadRequests(AppConstant::RewardedAdUnit);
        }, "Hint");
        // Long enough for a second answer to turn up if there were one.
        game.RunSeconds(20);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0]);
        EXPECT_EQ(Lines(c.designEvent), 1);
        if (std::string(c.name) == "display failure") {
            EXPECT_EQ(loadsAtAnswer, loads + 1) << "not reloaded before the answer";
        }
        EXPECT_TRUE(ads.FullScreenFormat().empty());
    }
}

TEST_F(MaxManagerTest, ARewardedVideoWithNothingLoadedSendsNoAdReadyAndNeverAnswers) {
    auto* max = Start({"rewardedFill=0"});
    // Time for the first load to fail, so nothing is ready when the show is asked for.
    game.RunSeconds(2);
    int answers = 0;
    max->ShowRewardedVideo([&](bool) { ++answers; }, "Skip");
    game.RunSeconds(30);
    // The callback is not called at all, not even with false, so a caller must check readiness
    // first or it waits for good.
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(Lines("analytics design:RewardedNoAdSkip:NoAdReady"), 1);
    EXPECT_EQ(Lines("analytics design:RewardedSkip:succeeded"), 0);
}

TEST_F(MaxManagerTest, ARefusedInterstitialEndsTheRequestWithTheFailureNotice) {
    auto* max = Start({"showRaises=interstitial"});
    ASSERT_TRUE(RunUntil([&] { return max->IsInterstitialReady(); }, 5));
    int failed = 0, dismissed = 0;
    max->OnInterstitialAdFailDisplayed.Add([&](const engine::AdInfo&) { ++failed; });
    max->OnInterstitialAdDismissed.Add([&](const engine::AdInfo&) { ++dismissed; });
    max->ShowInterstitial("default");
    game.RunSeconds(10);
    // The failure notice takes the place of the dismissal; a caller that listens only for the
    // dismissal would never go on.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(Lines("analytics design:Error:UserQuitBeforeEndingAd"), 1);
}

TEST_F(MaxManagerTest, WatchedToTheEndEarnsClosedEarlyDoesNot) {
    struct Case {
        double closeAfter;
        std::vector<bool> answers;
    };
    // With the reward due at 3 s, closing at 1.0 or 2.9 gives no answer at all and closing at 3.2
    // answers true. False is not sent for an early close; that shows only as a dismissal without
    // an answer.
    const Case cases[] = {{1.0, {}}, {2.9, {}}, {3.2, {true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeAfter);
        GameHarness fresh;
        auto* max = Start({"rewardedSeconds=3"});
        ASSERT_TRUE(RunUntil([&] { return max->IsRewardedReady(); }, 5));
        std::vector<bool> answers;
        int dismissed = 0;
        max->OnRewardedDismissed.Add([&](const engine::AdInfo&) { ++dismissed; });
        max->ShowRewardedVideo([&](bool ok) { answers.push_back(ok); }, "Hint");
        game.RunSeconds(static_cast<float>(c.closeAfter));
        ASSERT_EQ(ads.FullScreenFormat(), "rewarded");
        ASSERT_TRUE(ads.CloseFullScreen());
        game.RunSeconds(5);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(Lines("analytics ad:reward_received"), static_cast<int>(c.answers.size()));
    }
}

TEST_F(MaxManagerTest, TheInterstitialCannotBeClosedBeforeItsTime) {
    auto* max = Start({"interstitialCloseSeconds=5"});
    ASSERT_TRUE(RunUntil([&] { return max->IsInterstitialReady(); }, 5));
    int dismissed = 0;
    max->OnInterstitialAdDismissed.Add([&](const engine::AdInfo&) { ++dismissed; });
    max->ShowInterstitial("default");
    struct Step {
        double at;
        bool closes;
    };
    // A close before 5 s is turned down and leaves the advert up, so the same advert is tried
    // again at each later time until 5.1.
    const Step steps[] = {{0.0, false}, {2.0, false}, {4.9, false}, {5.1, true}};
    double started = engine::Time::time();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        RunUntil([&] { return engine::Time::time() - started >= s.at; }, 10);
        EXPECT_EQ(ads.CloseFullScreen(), s.closes);
    }
    game.RunFrames(2);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(ads.FullScreenFormat().empty());
}

TEST_F(MaxManagerTest, ShowBannerTwiceShowsOnceAndAgainAfterHide) {
    auto* max = Start();
    ASSERT_TRUE(RunUntil([&] { return max->IsBannerReady(); }, 5));
    int shown = 0;
    // Revenue is paid once for each time the banner appears, so it serves as the count of real
    // shows.
    ads.banner.revenuePaid.Add([&](const std::string&, const engine::AdInfo&) { ++shown; });
    max->ShowBanner();
    max->ShowBanner();
    game.RunFrames(2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Lines("analytics ad:show,banner"), 2);  // the show and its revenue
    EXPECT_TRUE(ads.BannerShowing());
    max->HideBanner();
    EXPECT_FALSE(ads.BannerShowing());
    max->ShowBanner();
    game.RunFrames(2);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(ads.BannerShowing());
}

TEST_F(MaxManagerTest, ABannerAskedForBeforeItLoadsWaitsForTheNextShow) {
    auto* max = Start();
    max->ShowBanner();
    ASSERT_TRUE(RunUntil([&] { return max->IsBannerReady(); }, 5));
    game.RunFrames(2);
    EXPECT_FALSE(ads.BannerShowing());
    // The early request was not kept, so the caller has to ask again once the banner is ready.
    max->ShowBanner();
    EXPECT_TRUE(ads.BannerShowing());
}

TEST_F(MaxManagerTest, NoticesForOtherAdUnitsChangeNothing) {
    auto* max = Start({"interstitialFill=0", "rewardedFill=0", "bannerFill=0"});
    // The cases below take 15 times 0.1 s, so they end 2.7 s into the test, and have to be over
    // before the 2 s retry after a failure falls due. Longer runs or more cases could let a normal
    // reload change the load counts.
    game.RunSeconds(1.2f);  // both have failed once
    ASSERT_EQ(max->interstitialRetryAttempt(), 1);
    const std::string other = "00000000000000ff";
    engine::AdInfo info;
    info.adUnitIdentifier = other;
    engine::AdError error{204, "no fill"};
    int raised = 0, answers = 0;
    // One counter on five notices is enough, because none of them may be passed on for a foreign
    // unit.
    for (auto* n : {&max->OnInterstitialAdDismissed, &max->OnInterstitialAdDisplayed, &max->OnRewardedDisplayed,
                    &max->OnRewardedDismissed, &max->OnInterstitialAdFailDisplayed})
        n->Add([&](const engine::AdInfo&) { ++raised; });
    max->ShowRewardedVideo([&](bool) { ++answers; }, "Hint");
    struct Case {
        const char* name;
        std::function<void()> raise;
    };
    auto& i = ads.interstitial;
    auto& r = ads.rewarded;
    // Each case raises the network's notice directly with a unit the adapter does not own, without
    // any advert behind it.
    const Case cases[] = {
        {"interstitial loaded", [&] { i.loaded.Raise(other, info); }},
        {"interstitial load failed", [&] { i.loadFailed.Raise(other, error); }},
        {"interstitial displayed", [&] { i.displayed.Raise(other, info); }},
        {"interstitial clicked", [&] { i.clicked.Raise(other, info); }},
        {"interstitial hidden", [&] { i.hidden.Raise(other, info); }},
        {"interstitial display failed", [&] { i.displayFailed.Raise(other, error, info); }},
        {"interstitial revenue", [&] { i.revenuePaid.Raise(other, info); }},
        {"rewarded loaded", [&] { r.loaded.Raise(other, info); }},
        {"rewarded load failed", [&] { r.loadFailed.Raise(other, error); }},
        {"rewarded displayed", [&] { r.displayed.Raise(other, info); }},
        {"rewarded hidden", [&] { r.hidden.Raise(other, info); }},
        {"rewarded reward", [&] { r.rewardReceived.Raise(other, engine::AdReward{}, info); }},
        {"rewarded display failed", [&] { r.displayFailed.Raise(other, error, info); }},
        {"rewarded revenue", [&] { r.revenuePaid.Raise(other, info); }},
        {"banner loaded", [&] { ads.banner.loaded.Raise(other, info); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int interstitialLoads = ads.LoadRequests(AppConstant::InterstitialAdUnit);
        int rewardedLoads = ads.LoadRequests(AppConstant::RewardedAdUnit);
        // Taken before each case and compared after it, so a foreign notice that leaks through is
        // pinned to its name.
        int adEvents = Lines("analytics ad:");
        c.raise();
        game.RunSeconds(0.1f);
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(answers, 0);
        EXPECT_EQ(max->interstitialRetryAttempt(), 1);
        EXPECT_EQ(max->rewardedRetryAttempt(), 1);
        EXPECT_EQ(ads.LoadRequests(AppConstant::InterstitialAdUnit), interstitialLoads);
        EXPECT_EQ(ads.LoadRequests(AppConstant::RewardedAdUnit), rewardedLoads);
        EXPECT_FALSE(max->IsBannerReady());
        EXPECT_EQ(Lines("analytics ad:"), adEvents);
    }
}

TEST_F(MaxManagerTest, ValidStringNamesTheNetwork) {
    EXPECT_EQ(MaxManager::ValidString(""), "Default");
    // An empty name is replaced by Default and a space becomes a hyphen; a plain name stays as it
    // is.
    EXPECT_EQ(MaxManager::ValidString("Vorpane House"), "Vorpane-House");
    EXPECT_EQ(MaxManager::ValidString("Max"), "Max");
}

}  // namespace
