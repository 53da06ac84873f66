// The app shell: the current title and its prefixes, play counts flushed to
// analytics, and the choice of another title from the catalogue.
#include "engine/log/Log.h"
#include "progression/AppConstant.h"
#include "services/AdsManager.h"
#include "services/AppsMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class AppsManTest : public ::testing::Test {
protected:
    // The prefixes are static, so a test that leaves None selected would pass it on. The harness
    // is a member and is still alive when this runs.
    void TearDown() override { AppsMan::Instance()->SelectApp(AppName::Vorpane); }
    GameHarness game;
    static int Lines(const std::string& text) { return engine::Log::CountLinesContaining(text); }
};

TEST_F(AppsManTest, SelectingATitleSetsItsPrefixesAndCountsTheEntry) {
    auto* apps = AppsMan::Instance();
    // Ten seconds differs from the 40 expected later, so the 40000 checked below can come only
    // from SelectApp, which sets it even for None.
    AdsManager::Instance()->Init(10);
    apps->SelectApp(AppName::None);
    EXPECT_EQ(AppConstant::GamePrefix, "");
    EXPECT_EQ(AppConstant::ScenePrefix, "");
    EXPECT_EQ(AppConstant::CurrentGameName, "None");
    EXPECT_EQ(apps->currentPlayCount, 0) << "leaving every title counts nothing";
    EXPECT_EQ(Lines("Common_EnterGame"), 0);
    EXPECT_EQ(AdsManager::Instance()->places().at(AdsPlace::Pass).interval, 40000);

    // Selecting the title that is already current counts as another entry, so the count and the
    // event both reach 2.
    apps->SelectApp(AppName::Vorpane);
    apps->SelectApp(AppName::Vorpane);
    EXPECT_EQ(AppConstant::GamePrefix, "Vorpane/");
    EXPECT_EQ(AppConstant::ScenePrefix, "Vorpane_");
    EXPECT_EQ(AppConstant::CurrentGameName, "Vorpane");
    EXPECT_EQ(apps->GetCurrentName(), AppName::Vorpane);
    EXPECT_EQ(apps->GetCurrentAppPrefix(), "Vorpane");
    EXPECT_EQ(apps->playedCountMap[AppName::Vorpane], 2);
    EXPECT_EQ(Lines(R"(trackEvent:Common_EnterGame,param:{"name":"Vorpane"})"), 2);
    EXPECT_EQ(apps->GetAdsInterval(AppName::Vorpane), 40);

    // The flush takes the pending count with it, so calling it again sends no second event.
    apps->FlushTrackLog();
    apps->FlushTrackLog();
    EXPECT_EQ(Lines(R"(trackEvent:Common_PlayCount,param:{"count":"2"})"), 1);
    EXPECT_EQ(Lines("Common_PlayCount"), 1) << "nothing entered since the flush";
}

TEST_F(AppsManTest, InitStartsAdvertsAndSendsTheLoginOnce) {
    auto* apps = AppsMan::Instance();
    apps->Init();
    // A repeated Init must not send the login request again.
    apps->Init();
    EXPECT_EQ(AdsManager::Instance()->places().size(), 4u);
    EXPECT_EQ(Lines("RequestServerCfg"), 1);
}

TEST_F(AppsManTest, AnotherTitleIsTheLeastEnteredThenTheHighestPriority) {
    auto* apps = AppsMan::Instance();
    EXPECT_FALSE(apps->GetRandomPromCfg(AppName::Vorpane)) << "the empty catalogue offers nothing";
    auto entry = [](AppName name, int priority) {
        PromCfg c;
        c.name = name;
        c.priority = priority;
        return c;
    };
    struct Case {
        const char* name;
        std::vector<PromCfg> catalogue;
        std::map<AppName, int> played;
        std::set<AppName> picks;  // every title that may come
    };
    // In the second case Title02 wins with 1 entry against 2 although its priority is 1 against 9.
    // In the third nothing has been entered, Vorpane's 9 is left out as the excluded title, and
    // the tie at 3 leaves two possible picks.
    const Case cases[] = {
        {"only the excluded title", {entry(AppName::Vorpane, 5)}, {}, {}},
        {"the least entered wins over priority",
         {entry(AppName::Title01, 9), entry(AppName::Title02, 1)},
         {{AppName::Title01, 2}, {AppName::Title02, 1}},
         {AppName::Title02}},
        {"then the highest priority",
         {entry(AppName::Title01, 1), entry(AppName::Title02, 3), entry(AppName::Title03, 3), entry(AppName::Vorpane, 9)},
         {},
         {AppName::Title02, AppName::Title03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apps->promCfgs = c.catalogue;
        apps->playedCountMap = c.played;
        std::set<AppName> seen;
        // A tie is broken at random, so one draw proves little; 64 draws make it practically
        // certain that both tied titles come up, and a wrong pick gets many chances to show.
        for (int i = 0; i < 64; ++i)
            if (auto pick = apps->GetRandomPromCfg(AppName::Vorpane)) seen.insert(pick->name);
        EXPECT_EQ(seen, c.picks);
    }
    apps->promCfgs.clear();
}

}  // namespace
