// Rewarded videos through the real desktop advert network, the placements
// and the adapter: who is paid, when, and how often.
#include "engine/ads/AdNetwork.h"
#include "engine/log/Log.h"
#include "progression/GameMan.h"
#include "services/AdNetworkSetup.h"
#include "services/AdsManager.h"
#include "services/MaxManager.h"
#include "store/LuckySpinComponent.h"
#include "store/StoreSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::AdNetwork;

// Builds on StoreTest, whose SetUp has loaded the start scene and initialised the store before a
// test body runs. Adverts are not started there: a test calls Start itself, because the network
// settings differ from test to test.
class RewardedVideoTest : public StoreTest {
protected:
    AdNetwork& ads = AdNetwork::Get();
    // One entry per call of the callback that Ask passes, so the size shows a repeated answer and
    // the value shows whether the video paid.
    std::vector<bool> answers;

    // The shipped network with the test's changes and one-second videos; the
    // placements started as the app shell starts them.
    void Start(const std::vector<std::string>& changes = {}) {
        std::vector<std::string> settings = {"rewardedSeconds=1"};
        settings.insert(settings.end(), changes.begin(), changes.end());
        // The settings sit in a static that Load reads, so they must be set before Load. They are
        // cleared straight after it, so that a later Load does not pick up this test's changes.
        AdNetworkSetup::commandLine = settings;
        AdNetworkSetup::Load();
        AdNetworkSetup::commandLine.clear();
        AdsManager::Instance()->Init(AppConstant::DefaultAdsInterval);
        store->Init();
        // The result is ignored on purpose: with rewardedFill=0 no video becomes ready and the
        // wait simply runs out. Tests that need a video assert that one is ready.
        RunUntil([] { return MaxManager::Instance()->IsRewardedReady(); }, 5);
        // Lines written while starting up are dropped, so that Lines counts what the test itself
        // causes.
        engine::Log::ClearHistory();
    }
    // Steps one frame at a time at 60 frames a second, so 5 seconds allow at most 300 frames. The
    // condition is tested before a frame is run, so one that already holds costs no time. It is
    // evaluated once more for the result and should therefore have no side effects.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frames = static_cast<int>(seconds * 60.0); frames > 0 && !done(); --frames) game.RunFrames(1);
        return done();
    }
    void Ask(const std::string& label = "hint") {
        store->CheckAndShowRewardVideo(label, [this](bool ok) { answers.push_back(ok); });
    }
    // The video on screen, watched to its end (its reward reported), then closed.
    void WatchAndClose() {
        ASSERT_TRUE(RunUntil([&] { return ads.FullScreenWatchedToEnd(); }, 3)) << "no video watched to its end";
        game.RunFrames(2);
        ASSERT_TRUE(ads.CloseFullScreen());
    }
    static int Lines(const std::string& text) { return engine::Log::CountLinesContaining(text); }
};

// A round makes two requests: one through the store, which must be answered, and one straight to
// AdsManager, which must not reach the callback of the first.
TEST_F(RewardedVideoTest, AVideoWatchedToItsEndPaysOnceHalfASecondAfterItClosesAndOneClosedEarlyPaysNothing) {
    struct Case {
        const char* name;
        bool watch;
    };
    const Case cases[] = {{"watched", true}, {"closed early", false}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        ASSERT_TRUE(RunUntil([] { return AdsManager::Instance()->IsRewardVideoReady(); }, 5));
        // Both values are taken before the request, so the checks below measure the change made by
        // this round alone.
        int diamonds = pm->GetDiamonds();
        int counted = pm->GetPlayer().rewardedAdCount;
        Ask();
        game.RunFrames(2);
        ASSERT_EQ(ads.FullScreenFormat(), "rewarded");
        // The "win" result is logged once the video is on screen, before it is known whether it
        // will be watched. A video closed early therefore logs it too.
        EXPECT_EQ(Lines("trackEvent:WatchRVRate,param:{\"result\":\"win\"}"), 1);
        if (c.watch) {
            WatchAndClose();
        } else {
            game.RunSeconds(0.3f);
            ASSERT_TRUE(ads.CloseFullScreen());
        }
        // 0.4 s and then 0.2 s put one check on either side of the half second: no answer at 0.4
        // s, one answer at 0.6 s.
        game.RunSeconds(0.4f);
        EXPECT_TRUE(answers.empty()) << "the store waits half a second for a late payout report";
        game.RunSeconds(0.2f);
        EXPECT_EQ(answers, std::vector<bool>{c.watch});
        // The text stops after the game's name, so test group fields that follow it do not affect
        // the match.
        EXPECT_EQ(Lines("trackEvent:WatchRVSource,param:{\"name\":\"hint\",\"game\":\"Vorpane\""), c.watch ? 1 : 0);
        // A paid video is counted by the placements and again by the store.
        EXPECT_EQ(pm->GetPlayer().rewardedAdCount, counted + (c.watch ? 2 : 0));
        // A video that does not come through the store (the adapter asked
        // directly) ends without a word to the caller answered before.
        ASSERT_TRUE(RunUntil([] { return AdsManager::Instance()->IsRewardVideoReady(); }, 5));
        AdsManager::Instance()->ShowRewardVideoAd("other");
        // 0.2 s of a one-second video: this one is closed early in both rounds.
        game.RunSeconds(0.2f);
        ASSERT_TRUE(ads.CloseFullScreen());
        game.RunSeconds(5);
        EXPECT_EQ(answers.size(), 1u) << "one answer per request";
        EXPECT_EQ(pm->GetDiamonds(), diamonds) << "a caller's video pays the caller, not the store";
        EXPECT_FALSE(DialogManager::Instance()->HasDialog());
        // Without this the second round would find two WatchRVRate lines where it expects one.
        engine::Log::ClearHistory();
    }
}

// Three groups are set but two are expected. The closing brace in the expected text makes the
// match fail if PurchaseSkin2, or another field, were reported after ManRange.
TEST_F(RewardedVideoTest, APayoutNamesThePlayersStoredTestGroups) {
    Start();
    pm->SetGroup(ABTestType::Level, "b");
    pm->SetGroup(ABTestType::ManRange, "c");
    pm->SetGroup(ABTestType::PurchaseSkin2, "d");
    Ask("daily_bonus");
    game.RunFrames(2);
    WatchAndClose();
    game.RunSeconds(0.6f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Lines("trackEvent:WatchRVSource,param:{\"name\":\"daily_bonus\",\"game\":\"Vorpane\","
                    "\"ABLevel\":\"g-b\",\"ManRange\":\"g-c\"}"),
              1);
}

TEST_F(RewardedVideoTest, APayoutReportedAfterTheCloseStillPaysWithinHalfASecond) {
    struct Case {
        const char* name;
        float reportAfter;  // seconds after the close; negative: never
        bool paid;
    };
    const Case cases[] = {{"0.3 s after the close", 0.3f, true},
                          {"right at the close", 0.f, true},
                          {"after the wait", 0.6f, false},
                          {"never", -1.f, false}};
    Start();
    // The order of the cases matters: "never" follows "after the wait", so a late report kept by
    // the store would turn the false expected there into true.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        ASSERT_TRUE(RunUntil([] { return AdsManager::Instance()->IsRewardVideoReady(); }, 5));
        Ask();
        game.RunSeconds(0.3f);
        // Closed before its end: the network itself reports nothing; the late
        // report comes as the adapter would pass it on.
        ASSERT_TRUE(ads.CloseFullScreen());
        game.RunFrames(1);
        if (c.reportAfter >= 0.f) {
            game.RunSeconds(c.reportAfter);
            // Calls the store's handler directly, because a video closed after 0.3 of its 1 second
            // brings no report of its own.
            store->OnRewardedVideoFinished(true);
        }
        // Longer than the half-second wait, so the false answer has arrived even when no report
        // was made.
        game.RunSeconds(1);
        // A report that came too late pays nothing, now or with the next video.
        EXPECT_EQ(answers, std::vector<bool>{c.paid});
    }
}

TEST_F(RewardedVideoTest, AVideoThatCannotPlayAnswersItsCallerFalseOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> settings;
    };
    const Case cases[] = {{"display failure", {"displayFailureRate=1"}}, {"show raises", {"showRaises=rewarded"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        fresh.LoadScene("StartScene");
        // The fixture's pointers are taken again once the fresh harness has loaded its scene,
        // because Start and Ask work through them.
        store = StoreMan::Instance();
        pm = PlayerMan::Instance();
        answers.clear();
        Start(c.settings);
        ASSERT_TRUE(AdsManager::Instance()->IsRewardVideoReady());
        Ask();
        fresh.RunSeconds(1);
        EXPECT_EQ(answers, std::vector<bool>{false});
        // The further five seconds would show a second answer or a popup that came late.
        fresh.RunSeconds(5);
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_TRUE(ads.FullScreenFormat().empty());
        EXPECT_FALSE(DialogManager::Instance()->HasDialog()) << "no reward popup for a video that never played";
    }
}

TEST_F(RewardedVideoTest, AVideoAskedWithoutACallbackPaysFiftyDiamondsThroughThePopup) {
    Start();
    int diamonds = pm->GetDiamonds();
    // With no callback there is nobody to answer, so the store grants its own reward through the
    // popup. The balance stays as it was while the popup is open and rises by 50 when btnOk closes
    // it.
    store->CheckAndShowRewardVideo("skin_store", nullptr);
    game.RunFrames(2);
    WatchAndClose();
    game.RunSeconds(0.6f);
    auto* popup = TopDialog<GetItemComponent>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->lbCount->text, "+50");
    EXPECT_EQ(popup->spriteFrame(), "carrot");
    EXPECT_EQ(pm->GetDiamonds(), diamonds) << "paid when the popup closes";
    ASSERT_TRUE(Press(game, "btnOk"));
    EXPECT_EQ(pm->GetDiamonds(), diamonds + 50);
}

TEST_F(RewardedVideoTest, NoVideoReadyAnswersAtOnceAndRandomRewardsGiveZeroWithoutSpinOrPopup) {
    Start({"rewardedFill=0"});
    ASSERT_FALSE(AdsManager::Instance()->IsRewardVideoReady());
    Ask();
    // No frame has run since Ask, so the answer must have been given inside the call itself.
    EXPECT_EQ(answers, std::vector<bool>{false}) << "at once";
    EXPECT_EQ(Lines("trackEvent:WatchRVRate,param:{\"result\":\"fail\"}"), 1);

    std::vector<int> got;
    store->CheckAndGetRandomDiamonds("success_diamonds", [&](int n) { got.push_back(n); });
    store->CheckAndGetRandomMulti("success_multi", [&](int n) { got.push_back(n); });
    EXPECT_EQ(got, (std::vector<int>{0, 0}));
    game.RunSeconds(5);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog()) << "neither the spin nor the popup";
    EXPECT_TRUE(ads.FullScreenFormat().empty());
}

TEST_F(RewardedVideoTest, RandomRewardsPayWhatTheSpinSettlesOnWithinTheirRangeOverManySeededDraws) {
    struct Case {
        const char* name;
        bool diamonds;
        int lo, hi;
    };
    const Case cases[] = {{"diamonds", true, 21, 100}, {"multiplier", false, 5, 20}};
    Start({"loadSeconds=0"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE(seed);
            // Seeding before the request ties the draw to the seed, so a failing seed named in the
            // trace can be run again.
            GameMan::Instance()->SeedRandom(seed);
            ASSERT_TRUE(RunUntil([] { return AdsManager::Instance()->IsRewardVideoReady(); }, 5));
            std::vector<int> got;
            auto take = [&](int n) { got.push_back(n); };
            if (c.diamonds) store->CheckAndGetRandomDiamonds("success_diamonds", take);
            else store->CheckAndGetRandomMulti("success_multi", take);
            game.RunFrames(2);
            WatchAndClose();
            ASSERT_TRUE(RunUntil([] { return TopDialog<LuckySpinComponent>() != nullptr; }, 1));
            // The reference turns empty once the spin dialog is destroyed, which the wait below
            // relies on. The value is read while the dialog still exists.
            engine::Ref<LuckySpinComponent> spin(TopDialog<LuckySpinComponent>());
            int value = spin->multiNum();
            EXPECT_GE(value, c.lo);
            EXPECT_LE(value, c.hi);
            ASSERT_TRUE(RunUntil([&] { return !spin; }, 4));
            // Diamonds pass through the popup and reach the caller after btnOk. A multiplier goes
            // to the caller as soon as the spin is gone, with no popup between.
            if (c.diamonds) {
                auto* popup = TopDialog<GetItemComponent>();
                ASSERT_NE(popup, nullptr);
                EXPECT_EQ(popup->lbCount->text, "+" + std::to_string(value));
                EXPECT_EQ(popup->spriteFrame(), "diamond");
                EXPECT_TRUE(got.empty()) << "the caller hears of it when the popup closes";
                ASSERT_TRUE(Press(game, "btnOk"));
            }
            EXPECT_EQ(got, std::vector<int>{value});
            EXPECT_FALSE(DialogManager::Instance()->HasDialog());
        }
    }
}

}  // namespace
