/*
 * Checks the parts of GameMan and its neighbours that reach outside the rules of play: remote
 * values, saving levels to a server, the limited offer, plain HTTP requests and the diamond sound.
 * Remote values come from a local file that the fixture writes and then asks the analytics SDK to
 * reread. Requests go to a port where nothing listens, so they fail without a real server, and
 * their answers arrive while frames run, which is why the tests step frames until something shows
 * up.
 */
#include "core/AudioPlayer.h"
#include "core/DialogManager.h"
#include "engine/scene/GameObject.h"
#include "store/VorpaneLimitOfferComponent.h"
#include "engine/analytics/AnalyticsSdk.h"
#include "engine/device/Paths.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "online/HttpManager.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "services/RemoteConfigManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool TopIsStarterPack() {
    auto* top = DialogManager::Instance()->Top();
    return top && top->GetComponent<VorpaneLimitOfferComponent>();
}

class GameManServices : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::ClearHistory(); }
    // The file would outlast the test and hand its values to the next one.
    void TearDown() override { std::filesystem::remove(RemoteFile()); }
    static std::string RemoteFile() { return engine::RemoteValues::Path(); }
    void Remote(const std::string& json) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the refresh reads it.
        std::ofstream(RemoteFile()) << json;
        engine::AnalyticsSdk::Get().RefreshRemoteConfigs();
    }
    GameHarness game;
    GameMan* gm = GameMan::Instance();
    PlayerMan* pm = PlayerMan::Instance();
};

TEST_F(GameManServices, TheLevelGroupFollowsTheRemoteValueLv) {
    std::filesystem::remove(RemoteFile());
    engine::AnalyticsSdk::Get().RefreshRemoteConfigs();
    RemoteConfigManager::Instance()->Init();
    gm->RegisterRemoteConfig();  // not ready: nothing stored
    EXPECT_EQ(pm->GetRealGroup(ABTestType::Level), "");

    Remote("{\"lv\":\"b\"}");
    EXPECT_EQ(pm->GetRealGroup(ABTestType::Level), "b");  // through the received callback
    EXPECT_TRUE(engine::Log::HasLineContaining("trackEvent:ABLevel,param:{\"group\":\"b\"}"));

    engine::Log::ClearHistory();
    gm->FlushGroup();  // the same group again: not set again
    EXPECT_FALSE(engine::Log::HasLineContaining("trackEvent:ABLevel"));

    // An empty value and a missing key both leave the stored group b as it was.
    for (const char* text : {"{\"lv\":\"\"}", "{\"other\":\"c\"}"}) {
        Remote(text);
        EXPECT_EQ(pm->GetRealGroup(ABTestType::Level), "b") << text;
    }
    Remote("{\"lv\":\"c\"}");
    EXPECT_EQ(pm->GetGroup(ABTestType::Level), "c");
}

TEST_F(GameManServices, TheEditorsSaveChangesTheListAndReportsTheServersAnswer) {
    auto* cm = ConfigMan::Instance();
    // Edits a copy, so that finding this very object in the list afterwards shows that the save
    // put it there.
    auto edited = std::make_shared<LevelConfig>(*cm->GetLevelConfig(1, LevelListType::Normal, "a"));
    edited->lineHints.front().points[0] = PointPos::Rounded(0.25f, -1.5f);
    gm->showedNetwork = true;  // no network notice over the screen
    gm->SERVER_URL = "http://127.0.0.1:1";  // nothing listens there
    game.LoadScene("StartScene");
    gm->SaveLevelConfig(edited, LevelListType::Normal);
    EXPECT_EQ(cm->GetLevelConfig(1, LevelListType::Normal, "a"), edited);
    EXPECT_EQ(game.LabelText("lbInfo"), "<no label lbInfo>");  // the answer comes in a later frame
    // Stops as soon as the answer is shown; 600 frames bound the wait, so a lost answer fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 600 && game.LabelText("lbInfo") == "<no label lbInfo>"; ++frame) game.RunFrames(1);
    EXPECT_EQ(game.LabelText("lbInfo").rfind("save failed:Couldn't connect to server", 0), 0u)
        << game.LabelText("lbInfo");

    // A list value with no save path changes memory and posts nothing.
    engine::Log::ClearHistory();
    auto extra = std::make_shared<LevelConfig>();
    extra->id = 999;
    size_t before = cm->levelConfigs.size();
    gm->SaveLevelConfig(extra, static_cast<LevelListType>(7));
    // The value 7 falls to the normal list in memory: id 999 is unknown there, so the list grows
    // by one.
    EXPECT_EQ(cm->levelConfigs.size(), before + 1);
    EXPECT_EQ(engine::HttpClient::Get().InFlight(), 0u);

    LevelConfig one;
    one.id = 3;
    LineHint h;
    h.id = 2;
    h.points = {PointPos::Stored(0.1f, 2.4f), PointPos::Stored(-3.f, -0.35f)};
    one.lineHints = {h};
    // The null entry is left out, a whole number keeps its decimal as -3.0, and a level without
    // hints still gets an empty lineHints array.
    EXPECT_EQ(GameMan::LevelListContent({std::make_shared<LevelConfig>(one), nullptr, std::make_shared<LevelConfig>()}),
              "[{\"id\":3,\"lineHints\":[{\"points\":[{\"x\":0.1,\"y\":2.4},{\"x\":-3.0,\"y\":-0.35}],\"id\":2}]},"
              "{\"id\":0,\"lineHints\":[]}]");
    EXPECT_EQ(GameMan::SavePath(LevelListType::Hidding), "save_supply_area_hidding");
}

TEST_F(GameManServices, TheLimitedOfferOpensOncePerRunForPlayersPastLevelTen) {
    game.LoadScene("StartScene");  // the screen it opens on
    struct Case {
        int level;
        bool purchased;
        bool opens;
    };
    for (Case c : {Case{10, false, false}, Case{11, true, false}, Case{11, false, true}}) {
        gm->enterGamePoped = false;
        engine::Log::ClearHistory();
        pm->ForceSetLevel(c.level);
        pm->player.specialOfferPurchased = c.purchased;
        DialogManager::Instance()->CloseAll();
        gm->ShowEnterGamePop();
        // The flag is set just when the offer opens, so a turned-down try does not use up the
        // run's one showing. The last case leaves it set, and the check after the loop depends on
        // that.
        EXPECT_EQ(gm->enterGamePoped, c.opens) << c.level;
        EXPECT_EQ(TopIsStarterPack(), c.opens) << c.level;
    }
    DialogManager::Instance()->CloseAll();
    gm->ShowEnterGamePop();
    EXPECT_FALSE(TopIsStarterPack());
}

TEST_F(GameManServices, TheTransportFailsEveryRequestToAServerThatIsNotThereOnceInALaterFrame) {
    auto* http = HttpManager::Instance();
    int texts = 0, bytes = 0;
    std::string error;
    const std::string base = "http://127.0.0.1:1";  // nothing listens on port 1
    http->DoGet(base + "/a", [&](bool ok, const std::string& t) {
        EXPECT_FALSE(ok);
        error = t;
        ++texts;
    });
    http->DoPost(base + "/b", "{\"token\":\"tok-HIDE\"}", [&](bool ok, const std::string&) {
        EXPECT_FALSE(ok);
        ++texts;
    });
    http->DoGetBytes(base + "/c", [&](bool ok, const std::vector<uint8_t>& d) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(d.empty());
        ++bytes;
    });
    // Has no callback, so the failure has to pass without one being called.
    http->DoPostO(base + "/d", {{"content", "x"}}, nullptr);
    EXPECT_EQ(texts + bytes, 0);
    for (int frame = 0; frame < 600 && texts + bytes < 3; ++frame) game.RunFrames(1);
    // Three answers are counted above; the extra frames give the fourth request time to end and
    // would reveal a callback called twice.
    game.RunFrames(3);
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(bytes, 1);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(engine::Log::HasLineContaining("tok-HIDE"));
}

TEST_F(GameManServices, DiamondsGainedPlayTheirSoundOnceAndSpendingPlaysNothing) {
    auto* audio = AudioPlayer::Instance();
    audio->SetEffectOn(true);
    int before = pm->GetDiamonds();
    pm->AddDiamonds(50, "pass", "none", 0, true);
    EXPECT_TRUE(audio->IsPlayingEffect("add_diamonds"));
    size_t playing = audio->effects.size();
    pm->AddDiamonds(-200, "item", "hint", 1, true);
    pm->AddDiamonds(10, "pass", "none", 0, false);
    // Spending with the sound flag on and gaining with it off both add no effect.
    EXPECT_EQ(audio->effects.size(), playing);
    // The three changes add up: 50 - 200 + 10 = -140.
    EXPECT_EQ(pm->GetDiamonds(), before - 140);
}

}  // namespace
