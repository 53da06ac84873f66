// The advert placements over the real desktop network and its adapter,
// headless: the wall clock is held still and moved by hand, the network's
// loads and countdowns run on the game's timers.
#include "core/AudioPlayer.h"
#include "engine/ads/AdNetwork.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "profile/PlayerMan.h"
#include "services/AdNetworkSetup.h"
#include "services/AdsManager.h"
#include "services/MaxManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::AdNetwork;

// Records the listener's calls in order.
class RecordingListener : public IAdListener {
public:
    std::vector<std::string> calls;
    void OnRewardedVideoFinished(bool isRewarded) override {
        calls.push_back(isRewarded ? "finished:true" : "finished:false");
    }
    void OnInterstitialAdEnd(const std::string& channelName) override { calls.push_back("interstitialEnd:" + channelName); }
    void OnShowVideoAdBegin() override { calls.push_back("begin"); }
    void OnShowVideoAdEnd() override { calls.push_back("end"); }
};

// In milliseconds, because At multiplies its seconds by 1000 before adding them: At(40) fixes the
// clock at 1'790'000'040'000.
constexpr int64_t kStart = 1'790'000'000'000;  // the wall clock at Init

// Two clocks run apart here. Pacing is judged by the wall clock, which moves when At is called,
// while loads, countdowns and notices need game frames. A test that moves one and forgets the
// other sees a refused request or an advert that has not arrived yet.
class AdsManagerTest : public ::testing::Test {
protected:
    GameHarness game;
    AdNetwork& ads = AdNetwork::Get();

    // The shipped network with the test's changes, then the placements
    // started as the app shell starts them, waiting until both full-screen
    // formats have loaded.
    AdsManager* Start(const std::vector<std::string>& changes = {}) {
        // With a close delay of 0 an interstitial can be closed as soon as it is up, and one
        // second makes a rewarded video short enough for the 1.2 s runs below to pass its end.
        std::vector<std::string> settings = {"interstitialCloseSeconds=0", "rewardedSeconds=1"};
        settings.insert(settings.end(), changes.begin(), changes.end());
        // The list is static and Load reads it, so it is filled just before and emptied just
        // after; left filled, one test's changes would reach the next Load.
        AdNetworkSetup::commandLine = settings;
        AdNetworkSetup::Load();
        AdNetworkSetup::commandLine.clear();
        // The clock has to stand at kStart before Init, since the first interval is counted from
        // that moment.
        At(0);
        auto* am = AdsManager::Instance();
        am->Init(40);
        auto* max = MaxManager::Instance();
        // At most 300 frames, about five seconds of game time. A format set not to fill never
        // becomes ready, so the loop then runs out and Start returns all the same; a test that
        // depends on readiness has to check it itself.
        for (int frames = 0; frames < 300 && !(max->IsInterstitialReady() && max->IsRewardedReady()); ++frames)
            game.RunFrames(1);
        engine::Log::ClearHistory();
        return am;
    }
    // Seconds of wall clock after Init.
    static void At(double seconds) { engine::Clock::SetFixed(kStart + std::llround(seconds * 1000.0)); }
    // Closes the advert on screen at that moment, lets its notices arrive and
    // the next advert load (game time; the wall clock stands still).
    void CloseAt(double seconds) {
        // The clock moves before the close because the dismissal is stamped with it: closing a
        // rewarded video at 61 leaves lastRewarded at kStart + 61000.
        At(seconds);
        ASSERT_TRUE(ads.CloseFullScreen()) << "nothing to close at " << seconds;
        game.RunSeconds(1);
    }
    // A rewarded video watched to its end and closed at `seconds`.
    void RewardedClosedAt(double seconds) {
        AdsManager::Instance()->ShowRewardVideoAd("Hint");
        game.RunSeconds(1.2f);
        ASSERT_EQ(ads.FullScreenFormat(), "rewarded");
        CloseAt(seconds);
    }
    static int Lines(const std::string& text) { return engine::Log::CountLinesContaining(text); }
};

TEST_F(AdsManagerTest, PacingOverTime) {
    enum class Act { AskPass, AskHome, Close, Rewarded };
    // Close and Rewarded steps give two values and leave the rest at false, 0 and nullptr, which
    // the loop does not look at for them.
    struct Step {
        double at;         // seconds after Init
        Act act;
        bool shown;        // for a request: whether it started an interstitial
        // A start logs two lines. Refusals differ: 1 for the place's own interval, 2 for the
        // five-second gap between places, 0 when an advert is on screen or a rewarded video has
        // just ended.
        int lines;         // the "AdsManager showInterstitial" lines it logs
        const char* text;  // one of them contains this
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The limits in numbers: 39.9 s gives 39900 of 40000 and is refused, 40.0 is enough. After a
    // show at 40 another place is refused at 43 and let through at 45.1, only 3.1 s after the
    // close at 42, so the five seconds count from the show. The place's own interval counts from
    // the close: closed at 50, it stands at 35000 at 85 and is over at 90.1. A rewarded video
    // closed at 45 still blocks at 52 but no longer at 55.5.
    const Case cases[] = {
        {"the first interval after start-up",
         {{39.9, Act::AskPass, false, 1, "place:Pass, interval:40000,current interval:39900"},
          {40.0, Act::AskPass, true, 2, "place:Pass showed"}}},
        {"another place three seconds after a dismissed one",
         {{40.0, Act::AskPass, true, 2, "showed"},
          {42.0, Act::Close},
          {43.0, Act::AskHome, false, 2, "interval less than 5 seconds"},
          {45.1, Act::AskHome, true, 2, "place:Home showed"}}},
        {"while one is on screen",
         {{40.0, Act::AskPass, true, 2, "showed"},
          {50.0, Act::AskHome, false, 0, nullptr},
          {120.0, Act::AskPass, false, 0, nullptr}}},
        {"after a rewarded video",
         {{45.0, Act::Rewarded},
          {52.0, Act::AskPass, false, 0, nullptr},
          {55.5, Act::AskPass, true, 2, "showed"}}},
        {"the interval runs from the dismissal",
         {{40.0, Act::AskPass, true, 2, "showed"},
          {50.0, Act::Close},
          {85.0, Act::AskPass, false, 1, "current interval:35000"},
          {90.1, Act::AskPass, true, 2, "showed"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The times in a case count from its own Init, so the case needs a new harness and a new
        // Start rather than the times left by the one before.
        GameHarness fresh;
        auto* am = Start();
        std::map<size_t, int> ended;  // step -> runs of its end callback
        std::vector<size_t> shownSteps;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(s.at);
            if (s.act == Act::Close) {
                CloseAt(s.at);
                continue;
            }
            if (s.act == Act::Rewarded) {
                RewardedClosedAt(s.at);
                continue;
            }
            At(s.at);
            // Copies, not references: the comparison after a refusal needs the values from before
            // the call.
            const auto places = am->places();
            const int64_t lastInterstitial = am->lastInterstitial();
            const int before = Lines("AdsManager showInterstitial");
            const int textBefore = s.text ? Lines(s.text) : 0;
            // The step index is captured by value because the callback runs during a later step,
            // when the advert closes; the map is captured by reference and so has to outlive the
            // advert.
            bool shown = am->ShowInterstitial(s.act == Act::AskPass ? AdsPlace::Pass : AdsPlace::Home,
                                              [&ended, i] { ++ended[i]; });
            EXPECT_EQ(shown, s.shown);
            EXPECT_EQ(Lines("AdsManager showInterstitial") - before, s.lines);
            if (s.text) EXPECT_EQ(Lines(s.text) - textBefore, 1) << s.text;
            if (shown) {
                shownSteps.push_back(i);
                game.RunFrames(2);
                EXPECT_EQ(ads.FullScreenFormat(), "interstitial");
            } else {
                // A refused request changes no time.
                for (const auto& [place, info] : places) {
                    EXPECT_EQ(am->places().at(place).lastShowTime, info.lastShowTime);
                }
                EXPECT_EQ(am->lastInterstitial(), lastInterstitial);
            }
        }
        // A case may end with its advert still up. Closing it here, one second after the last
        // step, lets its callback run before the counts are compared and while the map still
        // exists.
        if (!ads.FullScreenFormat().empty()) CloseAt(c.steps.back().at + 1);
        // Every started request ended once; a refused one never ran its callback
        // nor took the place of the one on screen.
        for (size_t i = 0; i < c.steps.size(); ++i) {
            bool started = std::find(shownSteps.begin(), shownSteps.end(), i) != shownSteps.end();
            EXPECT_EQ(ended[i], started ? 1 : 0) << "step " << i;
        }
    }
}

TEST_F(AdsManagerTest, RemovedAdsStopInterstitialsAndBannersButNotRewardedVideos) {
    auto* am = Start();
    ASSERT_TRUE(MaxManager::Instance()->IsBannerReady());
    PlayerMan::Instance()->SetRemoveAds();
    ASSERT_TRUE(am->IsRemovedAds());
    // Well past the 40 s interval, so pacing cannot be the reason for the refusal.
    At(100);
    EXPECT_FALSE(am->ShowInterstitial(AdsPlace::Pass, nullptr));
    EXPECT_EQ(Lines("AdsManager showInterstitial"), 0);
    am->ShowBannerAd("bottom");
    game.RunFrames(2);
    EXPECT_FALSE(ads.BannerShowing());
    EXPECT_EQ(ads.FullScreenFormat(), "");
    am->ShowRewardVideoAd("Hint");
    game.RunFrames(2);
    EXPECT_EQ(ads.FullScreenFormat(), "rewarded");
}

TEST_F(AdsManagerTest, LevelGatesHoldAdvertsBackUntilThePlayerReachesThem) {
    struct Case {
        int gate;
        int level;
        bool allowed;
    };
    // The gate is the first level that passes: with gate 3, level 2 is held back and level 3 is
    // not. Gate 0 lets level 1 through.
    const Case cases[] = {{0, 1, true}, {3, 2, false}, {3, 3, true}, {3, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gate " + std::to_string(c.gate) + ", level " + std::to_string(c.level));
        GameHarness fresh;
        auto* am = Start();
        PlayerMan::Instance()->ForceSetLevel(c.level);
        am->SetInterstitialAdsLimitLevel(c.gate);
        am->SetBannerAdsLimitLevel(c.gate);
        // Asked with the clock still at Init, before any interval has passed, so this answer
        // covers the gate and not the pacing.
        EXPECT_EQ(am->CanShowInterstitial(AdsPlace::Pass), c.allowed);
        am->ShowBannerAd("bottom");
        EXPECT_EQ(ads.BannerShowing(), c.allowed);
        At(50);
        EXPECT_EQ(am->ShowInterstitial(AdsPlace::Pass, nullptr), c.allowed);
        EXPECT_EQ(Lines("AdsManager showInterstitial"), c.allowed ? 2 : 0) << "a gate refuses without a word";
    }
}

TEST_F(AdsManagerTest, BannersGoToTheTopOnlyForTop) {
    auto* am = Start();
    struct Case {
        const char* placement;
        engine::BannerPosition position;
    };
    // The match is exact and case-sensitive, so Top and the empty string both land at the bottom.
    const Case cases[] = {{"top", engine::BannerPosition::TopCenter},
                          {"bottom", engine::BannerPosition::BottomCenter},
                          {"", engine::BannerPosition::BottomCenter},
                          {"Top", engine::BannerPosition::BottomCenter}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        am->ShowBannerAd(c.placement);
        game.RunFrames(2);
        EXPECT_TRUE(ads.BannerShowing());
        EXPECT_EQ(ads.bannerPosition(), c.position);
        // The name passed in does not matter: the banner goes whatever it says, and at once, with
        // no frame run.
        am->RemoveBannerAd("anything");
        EXPECT_FALSE(ads.BannerShowing());
    }
}

TEST_F(AdsManagerTest, IntervalsAreSetInSecondsForEveryPlace) {
    auto* am = AdsManager::Instance();
    EXPECT_FALSE(am->ShowInterstitial(AdsPlace::Pass, nullptr)) << "nothing is shown before Init";
    // Seconds go in and milliseconds are kept, 30 becoming 30000. A later SetAdInterval replaces
    // the value for each of the four places.
    am->Init(30);
    ASSERT_EQ(am->places().size(), 4u);
    for (const auto& [place, info] : am->places()) EXPECT_EQ(info.interval, 30000);
    am->SetAdInterval(40);
    for (const auto& [place, info] : am->places()) EXPECT_EQ(info.interval, 40000);
}

TEST_F(AdsManagerTest, AnInterstitialNotLoadedIsReportedAndTriedAgainNextTime) {
    auto* am = Start({"interstitialFill=0"});
    ASSERT_FALSE(MaxManager::Instance()->IsInterstitialReady());
    // Both times are past 40 s. The failed try at 41 leaves lastInterstitial at 0, so the try at
    // 42 gets as far as the readiness check again instead of being held by the five-second gap.
    for (double at : {41.0, 42.0}) {
        At(at);
        EXPECT_FALSE(am->ShowInterstitial(AdsPlace::Pass, nullptr));
        EXPECT_EQ(am->lastInterstitial(), 0);
    }
    EXPECT_EQ(Lines("AdsManager showInterstitial place:Pass, ad not ready"), 2);
    // The place is written in lower case in the event but as Pass in the log line above. The text
    // stops before the region's value, which is left open.
    EXPECT_EQ(Lines("trackEvent:WatchISNotPrepared,param:{\"name\":\"pass\",\"region\":"), 2);
    EXPECT_EQ(Lines("trackEvent:WatchISSourceStart"), 0);
}

TEST_F(AdsManagerTest, ADismissedInterstitialIsCountedAndReported) {
    auto* am = Start();
    RecordingListener listener;
    am->SetAdListener(&listener);
    int before = PlayerMan::Instance()->GetPlayer().interstitialAdCount;
    At(40);
    ASSERT_TRUE(am->ShowInterstitial(AdsPlace::Pass, nullptr));
    EXPECT_EQ(Lines(R"(trackEvent:WatchISSourceStart,param:{"name":"pass","game":"Vorpane"})"), 1);
    // The flag drops inside the call, before any frame, so a second request cannot slip in while
    // the advert is coming up.
    EXPECT_FALSE(am->interstitialEnabled());
    game.RunFrames(2);
    CloseAt(41);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"interstitialEnd:Vorpane House"});
    EXPECT_EQ(PlayerMan::Instance()->GetPlayer().interstitialAdCount, before + 1);
    EXPECT_EQ(Lines(R"(trackEvent:WatchISSourceEnd,param:{"name":"pass","game":"Vorpane"})"), 1);
    EXPECT_TRUE(am->interstitialEnabled());
    // The manager was given a pointer to a local object, so it is cleared before that object goes
    // out of scope.
    am->SetAdListener(nullptr);
}

// An interstitial that never shows ends its request all the same: the waiting
// caller goes on once and interstitials come back.
TEST_F(AdsManagerTest, AnInterstitialThatCannotShowEndsItsRequest) {
    struct Case {
        const char* setting;
        const char* logged;
    };
    // Two points of failure: the first setting makes the show call itself fail, the second lets
    // the call pass and fails the display afterwards.
    const Case cases[] = {{"showRaises=interstitial", "analytics design:Error:UserQuitBeforeEndingAd"},
                          {"displayFailureRate=1", "analytics ad:failed_show,interstitial"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        GameHarness fresh;
        auto* am = Start({c.setting});
        RecordingListener listener;
        am->SetAdListener(&listener);
        int before = PlayerMan::Instance()->GetPlayer().interstitialAdCount;
        int ended = 0;
        At(40);
        // The answer is true even though nothing appears, because it reports a started request.
        // Callers learn that it is over from the callback.
        EXPECT_TRUE(am->ShowInterstitial(AdsPlace::Pass, [&] { ++ended; }));
        game.RunSeconds(2);
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(am->interstitialEnabled());
        EXPECT_EQ(ads.FullScreenFormat(), "");
        EXPECT_EQ(Lines(c.logged), 1);
        ASSERT_EQ(listener.calls.size(), 1u);
        EXPECT_EQ(listener.calls[0].rfind("interstitialEnd:", 0), 0u);
        EXPECT_EQ(PlayerMan::Instance()->GetPlayer().interstitialAdCount, before) << "nothing was watched";
        // The next request is paced, not refused as if one were still on screen.
        At(46);
        // At 46 the request is 6 s after the failed one: beyond the five-second gap, but inside
        // the 40 s interval, so it ends in the interval line.
        engine::Log::ClearHistory();
        am->ShowInterstitial(AdsPlace::Pass, nullptr);
        EXPECT_EQ(Lines("AdsManager showInterstitial place:Pass, interval:40000"), 1);
        am->SetAdListener(nullptr);
    }
}

TEST_F(AdsManagerTest, RewardedVideoOutcomesReachTheListener) {
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        double closeAfter;  // < 0: nothing to close
        std::vector<std::string> calls;
        int counted;          // rewarded videos added to the profile
        bool coolDown;        // interstitials held off for ten seconds
    };
    // The reward is due after 1 s, so 1.2 earns it and 0.3 does not. Closing early sends no
    // finished call at all, just begin and end; finished:false is kept for a video that could not
    // play, and then begin is missing. The cool-down follows a video that was on screen, watched
    // through or not.
    const Case cases[] = {
        {"watched to the end", {}, 1.2, {"begin", "finished:true", "end"}, 1, true},
        {"closed early", {}, 0.3, {"begin", "end"}, 0, true},
        {"display failure", {"displayFailureRate=1"}, -1, {"finished:false", "end"}, 0, false},
        {"show raises", {"showRaises=rewarded"}, -1, {"finished:false", "end"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        auto* am = Start(c.settings);
        RecordingListener listener;
        am->SetAdListener(&listener);
        int before = PlayerMan::Instance()->GetPlayer().rewardedAdCount;
        At(60);
        am->ShowRewardVideoAd("Hint");
        if (c.closeAfter >= 0) {
            EXPECT_FALSE(am->interstitialEnabled()) << "a video on screen holds interstitials off";
            game.RunSeconds(static_cast<float>(c.closeAfter));
            CloseAt(61);
        } else {
            game.RunSeconds(2);
            EXPECT_EQ(ads.FullScreenFormat(), "");
        }
        EXPECT_EQ(listener.calls, c.calls);
        EXPECT_EQ(PlayerMan::Instance()->GetPlayer().rewardedAdCount, before + c.counted);
        EXPECT_TRUE(am->interstitialEnabled());
        EXPECT_EQ(am->lastRewarded(), c.coolDown ? kStart + 61000 : 0);
        // The close was at 61: 65 is 4 s later and inside the ten-second hold, 71.5 is 10.5 s
        // later and outside it.
        At(65);
        EXPECT_EQ(am->IsInterstitialDisabled(), c.coolDown);
        At(71.5);
        EXPECT_FALSE(am->IsInterstitialDisabled());
        am->SetAdListener(nullptr);
    }
}

TEST_F(AdsManagerTest, NothingLoadedMeansNoRewardedVideoAndNoChange) {
    auto* am = Start({"rewardedFill=0"});
    RecordingListener listener;
    am->SetAdListener(&listener);
    EXPECT_FALSE(am->IsRewardVideoReady());
    am->ShowRewardVideoAd("Hint");
    game.RunSeconds(2);
    // The listener hears nothing, not even finished:false, so a caller that waits for an answer
    // has to ask IsRewardVideoReady first.
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(am->interstitialEnabled());
    EXPECT_EQ(Lines("RewardedNoAd"), 0) << "the adapter is not even asked";
    am->SetAdListener(nullptr);
}

// Music and effects stop for a full-screen advert; the music comes back after
// it only when it was playing for the player.
TEST_F(AdsManagerTest, AudioPausesAroundFullScreenAdverts) {
    struct Case {
        const char* format;
        bool musicOn;
    };
    const Case cases[] = {{"interstitial", true}, {"interstitial", false}, {"rewarded", true}, {"rewarded", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + (c.musicOn ? ", music on" : ", music off"));
        GameHarness fresh;
        auto* am = Start();
        auto* audio = AudioPlayer::Instance();
        audio->PlayMusicByKey("bg", true);
        audio->PlayEffectByKey("fight", true, 1.f, 1.f);
        game.RunFrames(1);
        ASSERT_EQ(audio->musics.size(), 1u);
        auto* music = audio->musics[0].get();
        ASSERT_TRUE(music);
        ASSERT_TRUE(audio->IsPlayingEffect("fight"));
        if (!c.musicOn) {
            // What the settings dialog does when the player switches music off.
            audio->SetMusicOn(false);
            audio->PauseMusics();
        }
        At(50);
        if (std::string(c.format) == "interstitial") {
            ASSERT_TRUE(am->ShowInterstitial(AdsPlace::Pass, nullptr));
        } else {
            am->ShowRewardVideoAd("Hint");
        }
        game.RunFrames(2);
        ASSERT_EQ(ads.FullScreenFormat(), c.format);
        // With music off it was paused before the advert, so this line proves something only for
        // the music-on cases; the check after the close tells the two apart.
        EXPECT_TRUE(music->isPaused());
        EXPECT_FALSE(audio->IsPlayingEffect("fight"));
        CloseAt(52);
        EXPECT_EQ(music->isPaused(), !c.musicOn);
        // The player is a shared instance, so the switch is put back for the next case.
        audio->SetMusicOn(true);
    }
}

}  // namespace
