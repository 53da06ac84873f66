// The star boards: a row's accessors, the dog's frames in time, and the board
// screen driven headless against answers given through the transport's seam.
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "online/HttpMan.h"
#include "online/HttpManager.h"
#include "online/leaderboard/LeaderboardDogAnim.h"
#include "online/leaderboard/LeaderboardRowComponent.h"
#include "online/leaderboard/VorpaneLeaderboardScene.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// All rows here have id 42, so an empty fn must come out as "Player_42". The photo hangs on fi
// alone: without it there is no address even when a token is stored, while an absent token and an
// empty one both leave access_token= with nothing after it.
TEST(LeaderboardRow, AccessorsFallBackAsARowNeeds) {
    GameHarness game;
    struct Case {
        std::string fn, fi;
        std::optional<std::string> token;
        std::string name;
        std::optional<std::string> photo;
    };
    const std::vector<Case> cases = {
        {"", "", std::nullopt, "Player_42", std::nullopt},
        {"Ann", "", std::string("tok"), "Ann", std::nullopt},
        {"", "1093", std::nullopt, "Player_42", "https://graph.facebook.com/1093/picture?type=square&access_token="},
        {"", "1093", std::string(""), "Player_42", "https://graph.facebook.com/1093/picture?type=square&access_token="},
        {"Bo", "1093", std::string("EAAb7"), "Bo",
         "https://graph.facebook.com/1093/picture?type=square&access_token=EAAb7"},
        // Ids and tokens from outside cannot reach another path or add a parameter.
        {"", "../me?x=1", std::string("a&b=c"), "Player_42",
         "https://graph.facebook.com/..%2Fme%3Fx%3D1/picture?type=square&access_token=a%26b%3Dc"},
    };
    // The photo address takes its token from the shared player profile and not from the row, so
    // each case must set it, or clear it with nullopt, before asking.
    for (const Case& c : cases) {
        PlayerMan::Instance()->GetPlayer().token = c.token;
        ServerLeaderboardConfig row;
        row.id = 42;
        row.fn = c.fn;
        row.fi = c.fi;
        EXPECT_EQ(row.GetDisplayName(), c.name) << c.fi;
        EXPECT_EQ(row.GetPlayerPhotoUrl(), c.photo) << c.fi;
    }
}

// The limit counts characters, not bytes, and the ellipsis takes one of them. 14 letters stay
// whole; 15 become 13 plus the ellipsis, which makes 14 again. The accented case goes from 15
// letters in 30 bytes to 13 letters and the ellipsis in 29 bytes.
TEST(LeaderboardRow, LongNamesAreCutOnCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ann", "Ann"},
        {"Abcdefghijklmn", "Abcdefghijklmn"},
        {"Abcdefghijklmno", "Abcdefghijklm\xE2\x80\xA6"},
        // Two-byte letters are never split.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xE2\x80\xA6"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(LeaderboardRowComponent::Shorten(in, 14), out) << in;
}

TEST(LeaderboardDog, PlaysTheTableEvery013SecondsAndLoopsWithoutAPause) {
    GameHarness game;
    game.LoadScene("StartScene");
    engine::GameObject* row =
        engine::Prefab::Instantiate(AppConstant::GamePrefix + "Prefabs/UI/LeaderboardRow", nullptr);
    ASSERT_NE(row, nullptr);
    auto* dog = row->GetComponent<LeaderboardRowComponent>()->dog;
    // The number given here becomes the first part of the sprite's name, so the frames are looked
    // for as "dog_3_" plus an entry of the table.
    dog->Init(3);
    // Every frame shown, with the frame of the run it was shown at.
    std::vector<std::string> shown{dog->image->sprite};
    std::vector<int> at{0};
    // A new frame is noticed by its place in the table rather than by its sprite, so two
    // neighbouring entries with the same number would still count as two frames.
    int index = dog->animIndex;
    constexpr int kLoops = 2;
    // Two loops of 26 frames and one more make 53. The extra frame is the first of a third loop,
    // so the step from the end of the table back to its start is timed twice.
    for (int f = 1; shown.size() < 26 * kLoops + 1; ++f) {
        game.RunFrames(1);
        if (dog->animIndex != index) {
            index = dog->animIndex;
            shown.push_back(dog->image->sprite);
            at.push_back(f);
        }
        // 52 changes at 8 steps each need 416 steps. The bound of 1040 is there to end the test
        // when the index stops moving, as the loop would otherwise run for ever.
        ASSERT_LT(f, 26 * kLoops * 20) << "the dog stopped";
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        int n = LeaderboardDogAnim::NormalAnimIndexs[i % 26];
        EXPECT_EQ(shown[i], "dog_3_" + std::to_string(n)) << i;
        // 0.13 s is 7.8 steps of 1/60 s: each frame stays 8 steps, the first of a loop too.
        if (i > 0) EXPECT_EQ(at[i] - at[i - 1], 8) << "frame " << i;
    }
    // Passing the end of the table must not switch the animation off.
    EXPECT_TRUE(dog->animing);
}

// The board screen with a server answering through the seam.
class LeaderboardScreen : public ::testing::Test {
protected:
    // Each request is kept with its callback, and nothing is answered until a test calls Answer.
    // HttpMan is one shared instance, so the token is emptied here; a test that wants a session
    // sets it before Open.
    void SetUp() override {
        HttpManager::seam = [this](const HttpManager::Request& r, HttpManager::TextAction a) {
            sent.push_back({r, std::move(a)});
        };
        HttpMan::Instance()->token.clear();
    }
    // The seam's lambda holds this fixture's address, so it has to be taken out before the fixture
    // is destroyed.
    void TearDown() override {
        HttpManager::seam = nullptr;
        HttpMan::Instance()->token.clear();
    }
    // Loads the scene, runs one frame and looks through the loaded objects for the screen's
    // component; null means none was found. The first list request is already in `sent` when this
    // returns, so the session and profile must be set up beforehand.
    VorpaneLeaderboardScene* Open() {
        game.LoadScene("LeaderboardScene");
        game.RunFrames(1);
        VorpaneLeaderboardScene* found = nullptr;
        engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
            if (auto* s = g.GetComponent<VorpaneLeaderboardScene>()) found = s;
        });
        return found;
    }
    // Answers every request still waiting whose address holds `path`.
    int Answer(const std::string& path, bool ok, const std::string& text) {
        int n = 0;
        for (auto& s : sent)
            if (s.action && s.request.url.find(path) != std::string::npos) {
                // The callback is taken out and the slot emptied before it runs, so a request is
                // answered once at most, and a second call with the same path reaches only those
                // still waiting.
                auto a = std::move(s.action);
                s.action = nullptr;
                a(ok, text);
                ++n;
            }
        game.RunFrames(1);
        return n;
    }
    // Counts answered requests too, since Answer leaves them in the list. That is what lets a test
    // prove a board was not asked for again.
    int Sent(const std::string& path) const {
        int n = 0;
        for (auto& s : sent) n += s.request.url.find(path) != std::string::npos;
        return n;
    }
    // Builds a list reply in which row i has id 100+i, 500-i stars, rank i and si running from 1
    // to 18 and round again. Row 2 is left without fn so that the fallback name is used: it must
    // show "Player_102". With `countries` no row has fn, and c becomes "C1", "C2" and so on.
    static std::string Rows(int count, bool countries = false) {
        std::string data;
        for (int i = 1; i <= count; ++i) {
            if (i > 1) data += ",";
            std::string name = countries ? "" : (i == 2 ? "" : "\"fn\":\"Racer " + std::to_string(i) + "\",");
            data += "{\"id\":" + std::to_string(100 + i) + "," + name + "\"s\":" + std::to_string(500 - i) +
                    ",\"r\":" + std::to_string(i) + ",\"c\":\"" + (countries ? "C" + std::to_string(i) : "NZ") +
                    "\",\"si\":" + std::to_string(i % 18 + 1) + "}";
        }
        return "{\"errno\":0,\"data\":[" + data + "]}";
    }
    // activeInHierarchy also turns false when a parent is hidden, so rows under a hidden parent do
    // not count.
    static int VisibleRows(VorpaneLeaderboardScene* s) {
        int n = 0;
        for (auto* r : s->rows) n += r->gameObject()->activeInHierarchy();
        return n;
    }
    // A missing button fails the test but ends only this helper; the calling test runs on. The
    // frame after the click lets the screen take it in before labels are read.
    void Tap(const std::string& name) {
        engine::Button* b = engine::EventSystem::FindButton(name);
        ASSERT_NE(b, nullptr) << name;
        b->Click();
        game.RunFrames(1);
    }

    struct Request {
        HttpManager::Request request;
        HttpManager::TextAction action;
    };
    // Members go in reverse order, so callbacks still waiting in `sent` are destroyed before the
    // game.
    GameHarness game;
    std::vector<Request> sent;
};

TEST_F(LeaderboardScreen, ShowsTheWorldRowsPageByPageAndThePlayersOwnRow) {
    HttpMan::Instance()->token = "tok-1";
    VorpaneLeaderboardScene* s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(game.LabelText("lblState"), "Loading...");
    EXPECT_EQ(Sent("/leaderboard/list"), 1);
    // Comparing the offset with the length of the prefix, 18 characters, checks that type and
    // count come straight after token and v. Type 2 is the world's board; the tabs test shows 0
    // for the countries and 1 for btnInner.
    ASSERT_EQ(sent[0].request.body.find("\"type\":2,\"count\":50"), std::string("{\"token\":\"\",\"v\":0,").size());
    ASSERT_EQ(Answer("/leaderboard/list", true, Rows(12)), 1);
    ASSERT_EQ(Answer("/leaderboard_auth/me", true,
                     "{\"errno\":0,\"data\":{\"id\":77,\"fn\":\"Me\",\"s\":31,\"r\":140,\"c\":\"NZ\",\"si\":4}}"),
              1);
    // A page holds 8 rows, so 12 rows give a full page and one of 4, which is also why the label
    // reads "1 / 2".
    EXPECT_EQ(VisibleRows(s), 8);
    EXPECT_FALSE(s->ndState->activeInHierarchy());
    EXPECT_EQ(s->rows[0]->lblName->text, "Racer 1");
    EXPECT_EQ(s->rows[1]->lblName->text, "Player_102");
    EXPECT_EQ(s->rows[0]->lblRank->text, "1");
    EXPECT_EQ(s->rows[0]->lblStars->text, "499");
    // The rank picture is there for rank 1 and gone by rank 4, while lblRank carries the number as
    // text.
    EXPECT_TRUE(s->rows[0]->spRank->gameObject()->activeInHierarchy());
    EXPECT_FALSE(s->rows[3]->spRank->gameObject()->activeInHierarchy());
    // Row 1 was sent with si 1 % 18 + 1 = 2, which picks the "dog_2_" frames.
    EXPECT_EQ(s->rows[0]->dog->image->sprite, "dog_2_1");
    EXPECT_EQ(game.LabelText("lblPage"), "1 / 2");
    ASSERT_TRUE(s->myRow->gameObject()->activeInHierarchy());
    EXPECT_EQ(s->myRow->lblName->text, "Me");
    EXPECT_EQ(s->myRow->lblRank->text, "140");
    EXPECT_FALSE(s->ndLogin->activeInHierarchy());
    Tap("btnNext");
    EXPECT_EQ(VisibleRows(s), 4);
    // The row objects are used again for each page: slot 0 now shows item 9.
    EXPECT_EQ(s->rows[0]->lblName->text, "Racer 9");
    EXPECT_EQ(game.LabelText("lblPage"), "2 / 2");
    EXPECT_FALSE(s->btnNext->interactable);
}

TEST_F(LeaderboardScreen, EachTabAsksForItsBoardOnceAndCountriesShowNoDog) {
    HttpMan::Instance()->token = "tok-1";
    VorpaneLeaderboardScene* s = Open();
    Answer("/leaderboard/list", true, Rows(3));
    Tap("btnCountries");
    ASSERT_EQ(Sent("/leaderboard/list"), 2);
    EXPECT_NE(sent.back().request.body.find("\"type\":0"), std::string::npos) << sent.back().request.body;
    Answer("/leaderboard/list", true, Rows(5, true));
    EXPECT_EQ(VisibleRows(s), 5);
    // Country rows come without fn, so the name shown is the c value.
    EXPECT_EQ(s->rows[2]->lblName->text, "C3");
    EXPECT_FALSE(s->rows[2]->spDog->activeInHierarchy());
    Tap("btnInner");
    EXPECT_NE(sent.back().request.body.find("\"type\":1"), std::string::npos);
    Tap("btnWorld");
    Tap("btnCountries");
    // The three requests are the world, the countries and btnInner's board. Going back to the
    // first two adds none, and the rows come from the replies kept for them.
    EXPECT_EQ(Sent("/leaderboard/list"), 3) << "a board already fetched is not asked again";
    EXPECT_EQ(s->rows[2]->lblName->text, "C3");
}

TEST_F(LeaderboardScreen, WithoutASessionOffersTheLoginAndAsksNoOwnRow) {
    VorpaneLeaderboardScene* s = Open();
    Answer("/leaderboard/list", true, Rows(3));
    EXPECT_EQ(VisibleRows(s), 3);
    EXPECT_TRUE(s->ndLogin->activeInHierarchy());
    EXPECT_FALSE(s->myRow->gameObject()->activeInHierarchy());
    EXPECT_EQ(Sent("/leaderboard_auth/me"), 0);
}

TEST_F(LeaderboardScreen, LoggingInFromTheBoardBringsTheOwnRowOfEveryBoardSeen) {
    // With a Facebook token in the profile the login request goes out on the tap itself, with no
    // dialog to click through first.
    PlayerMan::Instance()->GetPlayer().token = std::string("fb-token");
    VorpaneLeaderboardScene* s = Open();
    Answer("/leaderboard/list", true, Rows(3));
    Tap("btnCountries");
    Answer("/leaderboard/list", true, Rows(2, true));
    ASSERT_TRUE(s->ndLogin->activeInHierarchy());
    Tap("btnLogin");
    ASSERT_EQ(Answer("/session/login", true, "{\"errno\":0,\"data\":{\"playerId\":77,\"token\":\"t\",\"secret\":\"k\"}}"),
              1);
    EXPECT_FALSE(s->ndLogin->activeInHierarchy());
    // Two boards were opened before the login, and neither could ask for the own row without a
    // session, so both are caught up now.
    EXPECT_EQ(Sent("/leaderboard_auth/me"), 2) << "the world's and the countries' own rows";
    Answer("/leaderboard_auth/me", true, "{\"errno\":0,\"data\":{\"id\":77,\"c\":\"NZ\",\"s\":9,\"r\":4}}");
    ASSERT_TRUE(s->myRow->gameObject()->activeInHierarchy());
    // Both boards got the same answer without fn, and each falls back in its own way: the
    // countries' board shows c, the world's shows "Player_" and the id.
    EXPECT_EQ(s->myRow->lblName->text, "NZ");
    Tap("btnWorld");
    EXPECT_EQ(s->myRow->lblName->text, "Player_77");
}

TEST_F(LeaderboardScreen, EmptyAndFailedBoardsSayWhyAndRetryAsksAgain) {
    HttpMan::Instance()->token = "tok-1";
    VorpaneLeaderboardScene* s = Open();
    Answer("/leaderboard/list", false, "couldn't connect");
    Answer("/leaderboard_auth/me", false, "couldn't connect");
    EXPECT_EQ(game.LabelText("lblState"), "The board could not be loaded.");
    EXPECT_TRUE(s->btnRetry->activeInHierarchy());
    EXPECT_EQ(VisibleRows(s), 0);
    EXPECT_EQ(game.LabelText("lblMine"), "Your place could not be loaded.");
    Tap("btnRetry");
    EXPECT_EQ(Sent("/leaderboard/list"), 2);
    // One tap on retry repeats both failed requests, the list and the own row.
    EXPECT_EQ(Sent("/leaderboard_auth/me"), 2);
    EXPECT_EQ(game.LabelText("lblState"), "Loading...");
    // An empty list and an own-row reply without data are good answers, not failures: the texts
    // differ from those above and no retry is offered.
    Answer("/leaderboard/list", true, "{\"errno\":0,\"data\":[]}");
    Answer("/leaderboard_auth/me", true, "{\"errno\":0}");
    EXPECT_EQ(game.LabelText("lblState"), "No stars on this board yet.");
    EXPECT_FALSE(s->btnRetry->activeInHierarchy());
    EXPECT_EQ(game.LabelText("lblMine"), "Win levels to get onto this board!");
}

TEST_F(LeaderboardScreen, AnAnswerAfterTheScreenWentChangesNothing) {
    Open();
    game.LoadScene("StartScene");
    game.RunFrames(2);
    // The callback outlives the screen because `sent` holds it. It must still be callable, hence
    // the 1, and must find that its screen has gone.
    EXPECT_EQ(Answer("/leaderboard/list", true, Rows(3)), 1);
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "StartScene");
}

}  // namespace
