// The game server client against the transport's test seam: every request it
// hands over, and the answers a server would give, frames later.
#include "core/StorageManager.h"
#include "engine/crypto/Digest.h"
#include "engine/log/Log.h"
#include "online/HttpMan.h"
#include "online/HttpManager.h"
#include "profile/ItemType.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The address HttpMan builds from the url and port that UseServer sets, joined by a colon. Change
// it together with them, or the address checks fail.
const std::string kServer = "http://srv.test:9000";
const std::string kAppSecret = "app-secret-5f1e";

// Fixture that puts the seam in place of the network. A request a test causes lands in sent and
// waits there until Answer runs its callback, so the test decides when and how the server replies.
class HttpManTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log checks search the whole history, so lines left by an earlier test would be
        // counted too.
        engine::Log::ClearHistory();
        // The configuration belongs to a singleton that outlives the test, so it is kept here and
        // put back in TearDown.
        savedServers_ = ConfigMan::Instance()->serverConfig;
        UseServer("http://srv.test");
        StorageManager::SetString("deviceId", "device-42");
        StorageManager::SetString("country", "NZ");
        // The name and the two challenge ids reappear in the expected bodies, as
        // "playerName":"Ann" and "excludes":[4,9].
        pm->GetPlayer().playerName = "Ann";
        pm->GetPlayer().playedChallengeList = std::vector<int32_t>{4, 9};
        // HttpMan is a singleton as well. Without this a session opened by one test would leave
        // the next one logged in.
        http->token.clear();
        // The seam only records. No callback runs while the request is being handed over, which
        // lets a test look at the request before answering it.
        HttpManager::seam = [this](const HttpManager::Request& r, HttpManager::TextAction a) {
            sent.push_back({r, std::move(a)});
        };
    }
    void TearDown() override {
        // The lambda holds a pointer to this fixture, so a request made after the test would write
        // into a destroyed object.
        HttpManager::seam = nullptr;
        ConfigMan::Instance()->serverConfig = savedServers_;
    }
    // Every server entry: the test does not depend on which one is selected.
    void UseServer(const std::string& url) {
        auto& c = ConfigMan::Instance()->serverConfig;
        for (ServerHttpConfig* e : {&c.release, &c.debug, &c.local, &c.localprod}) *e = {url, "9000", kAppSecret};
    }
    // Answers the oldest request still waiting, as the transport would.
    void Answer(bool ok, const std::string& text) {
        // A failed assertion leaves only this helper, not the calling test, so callers also check
        // what their callback received.
        ASSERT_LT(answered_, sent.size());
        // The callback is copied out and the index moved on before the call. A callback that sends
        // another request grows sent, which may move its elements, and a nested Answer must find
        // the next one waiting.
        auto action = sent[answered_++].action;
        if (action) action(ok, text);
    }
    // Logs in with a reply carrying this session.
    void LogIn(const std::string& token, const std::string& secret) {
        http->Login("", nullptr);
        // The values are pasted in without escaping, so they must not contain quotes or
        // backslashes. The player id is fixed at 77, which is where the name User_77 in the upload
        // check comes from.
        Answer(true, "{\"errno\":0,\"data\":{\"playerId\":77,\"token\":\"" + token + "\",\"secret\":\"" + secret +
                         "\"}}");
        ASSERT_EQ(http->token, token);
        // Drops the login request, so the next request of the test is sent[0].
        Clear();
    }
    // The list and the index are reset together. An index kept from the old list would point past
    // the first new request, and Answer would skip it.
    void Clear() {
        sent.clear();
        answered_ = 0;
    }

    // One request as handed over, with the callback that awaits its answer. The callback is empty
    // when the caller passed nullptr.
    struct Sent {
        HttpManager::Request request;
        HttpManager::TextAction action;
    };
    // Members are initialised in the order they are declared, so the harness exists before either
    // Instance() call below runs.
    GameHarness game;
    HttpMan* http = HttpMan::Instance();
    PlayerMan* pm = PlayerMan::Instance();
    std::vector<Sent> sent;

private:
    ServerConfig savedServers_;
    // Index of the oldest unanswered entry in sent. It is private, so tests move it only through
    // Answer and Clear.
    size_t answered_ = 0;
};

std::string Sha1(const std::string& s) { return engine::Digest::Sha1Hex(s); }

// The bodies are compared as text, so the order of the fields and the absence of spaces are part
// of what is checked, not just the values.
TEST_F(HttpManTest, EveryOperationPostsItsRecordFieldByFieldToItsPath) {
    LogIn("tok-1", "sec-1");
    // Read from the profile rather than written as a number, so the login check holds whatever
    // skin is selected.
    int skin = pm->GetCurrentSkinId(ItemType::SKIN);
    // One row per operation. The call is wrapped in a function so that it runs inside the loop,
    // after the list has been cleared, and what names the row in a failure.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string path, body;
        bool isSigned;
    };
    const std::string content = "{\"width\":3,\"height\":4,\"bricks\":[],\"hints\":[]}";
    // The same level as it must appear inside a body: the content travels as a JSON string, not as
    // a nested object, so each of its quotes is escaped.
    const std::string quoted = "\"{\\\"width\\\":3,\\\"height\\\":4,\\\"bricks\\\":[],\\\"hints\\\":[]}\"";
    // The signed rows carry the session token. Unsigned rows either have no token field or send it
    // empty although a session is open. EditLevel is the upload body with the id added last, and
    // FetchMyLeaderboard takes its country from storage, NZ, where the list uses the DE it is
    // given.
    std::vector<Case> cases = {
        {"UploadLevel", [&] { http->UploadLevel(content, nullptr); }, "/level_auth/upload",
         "{\"token\":\"tok-1\",\"v\":0,\"content\":" + quoted + ",\"playerName\":\"Ann\"}", true},
        {"EditLevel", [&] { http->EditLevel(content, 31, nullptr); }, "/level_auth/edit",
         "{\"token\":\"tok-1\",\"v\":0,\"content\":" + quoted + ",\"playerName\":\"Ann\",\"id\":31}", true},
        {"FetchLevels", [&] { http->FetchLevels(LevelType::Newest, 20, nullptr); }, "/level/list",
         "{\"limit\":20,\"type\":3,\"excludes\":[4,9],\"v\":0}", false},
        {"FetchMyLevels", [&] { http->FetchMyLevels(nullptr); }, "/level_auth/my_list",
         "{\"token\":\"tok-1\",\"v\":0}", true},
        {"FetchReviewLevels", [&] { http->FetchReviewLevels(nullptr); }, "/level/review_list",
         "{\"token\":\"\",\"v\":0}", false},
        {"FeedBackLevel", [&] { http->FeedBackLevel(12, true, nullptr); }, "/level/feedback",
         "{\"like\":true,\"levelId\":12}", false},
        {"AddChallengeLevelCount", [&] { http->AddChallengeLevelCount(13, nullptr); }, "/level/challenge_count",
         "{\"levelId\":13,\"v\":0}", false},
        {"AddLevelWinCount", [&] { http->AddLevelWinCount(14, nullptr); }, "/level/win_count",
         "{\"levelId\":14,\"v\":0}", false},
        {"ReviewLevel", [&] { http->ReviewLevel(15, true, false, nullptr); }, "/tools/review",
         "{\"levelId\":15,\"approved\":true,\"deleted\":false}", false},
        {"RecommendLevel", [&] { http->RecommendLevel(16, nullptr); }, "/tools/recommend",
         "{\"levelId\":16,\"v\":0}", false},
        {"RemoveLevel", [&] { http->RemoveLevel(17, nullptr); }, "/level_auth/delete",
         "{\"token\":\"tok-1\",\"v\":0,\"levelId\":17}", true},
        {"FixWinRate", [&] { http->FixWinRate(); }, "/tools/fix_win_rate", "{\"token\":\"\",\"v\":0}", false},
        {"FixLikeRate", [&] { http->FixLikeRate(); }, "/tools/fix_like_rate", "{\"token\":\"\",\"v\":0}", false},
        {"CancelRecommend", [&] { http->CancelRecommend(); }, "/tools/cancel_recommend", "{\"token\":\"\",\"v\":0}",
         false},
        {"UpdateLeaderboard", [&] { http->UpdateLeaderboard(120, nullptr); }, "/leaderboard_auth/update",
         "{\"token\":\"tok-1\",\"v\":0,\"starCount\":120,\"country\":\"NZ\"}", true},
        {"FetchLeaderboardList",
         [&] { http->FetchLeaderboardList(LeaderboardType::InnerCountry, "DE", 50, true, nullptr); },
         "/leaderboard/list", "{\"token\":\"\",\"v\":0,\"type\":1,\"count\":50,\"country\":\"DE\",\"limit\":true}",
         false},
        {"FetchMyLeaderboard", [&] { http->FetchMyLeaderboard(LeaderboardType::World, nullptr); },
         "/leaderboard_auth/me",
         "{\"token\":\"tok-1\",\"v\":0,\"type\":2,\"count\":0,\"country\":\"NZ\",\"limit\":false}", true},
    };
    for (const auto& c : cases) {
        Clear();
        c.call();
        // Stops here when nothing was sent, because sent[0] below would read past the end.
        ASSERT_EQ(sent.size(), 1u) << c.what;
        const auto& r = sent[0].request;
        EXPECT_EQ(r.method, "POST") << c.what;
        EXPECT_EQ(r.body, c.body) << c.what;
        // Signed: the checksum over the exact body sent followed by the session secret.
        std::string url = kServer + c.path;
        // For FetchMyLevels the hash runs over {"token":"tok-1","v":0} with sec-1 directly behind
        // it. The body was compared just before, so hashing the received one cannot hide a wrong
        // body.
        if (c.isSigned) url += "?checksum=" + Sha1(r.body + "sec-1");
        EXPECT_EQ(r.url, url) << c.what;
    }

    // The login: its own checksum over the device id and the app secret, an unsigned address.
    Clear();
    // This login is never answered, so the session opened at the top stays in force and the upload
    // further down still carries tok-1.
    http->Login("", nullptr);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].request.url, kServer + "/session/login");
    // The device id comes first and the secret follows with no separator between them. A changed
    // order would give another hash.
    EXPECT_EQ(sent[0].request.body, "{\"facebookToken\":\"\",\"deviceId\":\"device-42\",\"platform\":3,\"checksum\":\"" +
                                        Sha1("device-42" + kAppSecret) + "\",\"country\":\"NZ\",\"skinId\":" +
                                        std::to_string(skin) + "}");

    // Nothing played yet, and no name: an empty list, and the name the profile gives.
    pm->GetPlayer().playedChallengeList.reset();
    // With no name set, the profile builds one from the player id, 77 from LogIn, which gives
    // User_77.
    pm->GetPlayer().playerName.reset();
    Clear();
    http->FetchLevels(LevelType::Random, 5, nullptr);
    // The content need not be JSON: a bare x is sent on as the string "x".
    http->UploadLevel("x", nullptr);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].request.body, "{\"limit\":5,\"type\":7,\"excludes\":[],\"v\":0}");
    EXPECT_EQ(sent[1].request.body, "{\"token\":\"tok-1\",\"v\":0,\"content\":\"x\",\"playerName\":\"User_77\"}");
}

// The separator depends on the configured url. It already holds a question mark here, so the
// checksum is joined with an ampersand instead.
TEST_F(HttpManTest, AnAddressWithAQueryTakesTheChecksumAfterAnAmpersand) {
    UseServer("http://srv.test/api?region=eu");
    LogIn("tok-2", "sec-2");
    http->FetchMyLevels(nullptr);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].request.url, "http://srv.test/api?region=eu:9000/level_auth/my_list&checksum=" +
                                       Sha1("{\"token\":\"tok-2\",\"v\":0}sec-2"));
    // Without signing no checksum is added and the secret passed as the last argument has no
    // effect. The line after it shows that a protocol value outside the enum yields "none" as its
    // path.
    EXPECT_EQ(http->GetUrl(ProtocolName::FETCH_LEVELS, false, "ignored"), "http://srv.test/api?region=eu:9000/level/list");
    EXPECT_EQ(HttpMan::GetProtocol(static_cast<ProtocolName>(99)), "none");
}

// Each refused reply must leave the token empty and the player id at 0. The cases run one after
// another without a new login state, so a session started by one of them would show up in those
// that follow.
TEST_F(HttpManTest, OnlyAnAcceptedLoginWithDataStartsTheSession) {
    struct Case {
        bool transportOk;
        std::string reply;
    };
    const std::string good = "{\"errno\":0,\"data\":{\"playerId\":5,\"token\":\"T\",\"secret\":\"S\"}}";
    // Besides plain refusals this covers data that is absent, null, or has a playerId given as
    // text, and seventy nested arrays, which are valid JSON but no login reply. The last row is a
    // good reply on a failed transport, where the transport's flag wins.
    for (const auto& c : std::vector<Case>{{false, "connection refused"},
                                           {true, "{\"errno\":3,\"data\":{\"playerId\":5,\"token\":\"T\"}}"},
                                           {true, "{\"errno\":0}"},
                                           {true, "{\"errno\":0,\"data\":null}"},
                                           {true, "{\"errno\":0,\"data\":{\"playerId\":\"5\",\"token\":\"T\"}}"},
                                           {true, "<html>busy</html>"},
                                           {true, std::string(70, '[') + std::string(70, ']')},
                                           {false, good}}) {
        Clear();
        int answers = 0;
        // Starts as true, so the check for false passes only if the callback really wrote its
        // result.
        bool result = true;
        http->Login("", [&](bool ok) {
            ++answers;
            result = ok;
        });
        // Answer runs the callback before it returns, so the references the lambda holds to these
        // locals are still valid.
        Answer(c.transportOk, c.reply);
        EXPECT_EQ(answers, 1) << c.reply;
        EXPECT_FALSE(result) << c.reply;
        EXPECT_EQ(http->token, "") << c.reply;
        EXPECT_EQ(pm->GetPlayerId(), 0) << c.reply;
    }

    bool result = false;
    http->Login("", [&](bool ok) { result = ok; });
    // The extra "unknown" field is skipped and does not spoil the login.
    Answer(true, "{\"errno\":0,\"unknown\":[1],\"data\":{\"playerId\":5,\"token\":\"T\",\"secret\":\"S\"}}");
    EXPECT_TRUE(result);
    EXPECT_EQ(http->token, "T");
    EXPECT_TRUE(http->IsLogined());
    EXPECT_EQ(pm->GetPlayerId(), 5);
    // The new secret signs what follows.
    http->FetchMyLevels(nullptr);
    // The login request is still in the list, so the newest entry is the one to look at.
    EXPECT_EQ(sent.back().request.url,
              kServer + "/level_auth/my_list?checksum=" + Sha1("{\"token\":\"T\",\"v\":0}S"));
}

// The success flag and the list are independent. Error 7 with one level gives false and a list of
// one, while errno 0 without data gives true and a null list.
TEST_F(HttpManTest, ARefusedFetchStillHandsOverTheLevelsItCarried) {
    struct Case {
        bool transportOk;
        std::string reply;
        bool ok;
        int levels;  // -1: no list at all
    };
    const std::string level =
        "{\"_id\":5,\"playerId\":2,\"playerName\":\"Bo\",\"content\":\"{}\",\"likeCount\":1,\"challengeCount\":9,"
        "\"winCount\":4,\"createdAt\":\"2026-12-01\",\"deleted\":false,\"approved\":true,\"other\":{\"a\":1}}";
    // In the last three rows the list is dropped altogether: an id of the wrong type, a reply
    // whose closing brace is missing, and a sound reply on a failed transport.
    for (const auto& c : std::vector<Case>{{true, "{\"errno\":7,\"errmsg\":\"slow down\",\"data\":[" + level + "]}", false, 1},
                                           {true, "{\"errno\":0,\"data\":[" + level + "," + level + "]}", true, 2},
                                           {true, "{\"errno\":0}", true, -1},
                                           {true, "{\"errno\":0,\"data\":[{\"_id\":true}]}", false, -1},
                                           {true, "{\"errno\":0,\"data\":[" + level + "]", false, -1},
                                           {false, "{\"errno\":0,\"data\":[" + level + "]}", false, -1}}) {
        Clear();
        int answers = 0;
        // Starts as the opposite of the expected value, so a callback that never runs cannot pass.
        bool ok = !c.ok;
        std::vector<ServerLevelConfig> got;
        bool hadList = false;
        http->FetchLevels(LevelType::Newest, 10, [&](bool success, const std::vector<ServerLevelConfig>* levels) {
            ++answers;
            ok = success;
            hadList = levels != nullptr;
            // Copied during the callback, so the checks below do not depend on how long the
            // pointer stays valid.
            if (levels) got = *levels;
        });
        Answer(c.transportOk, c.reply);
        EXPECT_EQ(answers, 1) << c.reply;
        EXPECT_EQ(ok, c.ok) << c.reply;
        // Null becomes -1, which keeps "no list" apart from an empty list, whose size is 0.
        EXPECT_EQ(hadList ? static_cast<int>(got.size()) : -1, c.levels) << c.reply;
        if (!got.empty()) {
            const auto& l = got[0];
            EXPECT_EQ(l._id, 5);
            EXPECT_EQ(l.playerId, 2);
            EXPECT_EQ(l.playerName, "Bo");
            EXPECT_EQ(l.content, "{}");
            EXPECT_EQ(l.challengeCount, 9);
            EXPECT_EQ(l.winCount, 4);
            EXPECT_EQ(l.createdAt, "2026-12-01");
            EXPECT_TRUE(l.approved);
        }
    }
}

TEST_F(HttpManTest, TheMessageOperationsSayNetworkErrorWhenTheRequestFails) {
    struct Case {
        bool transportOk;
        std::string reply, message;
        bool ok;
    };
    // A failed transport and an unreadable reply both give the fixed message, and the transport's
    // own text is not passed on. A readable reply hands over its errmsg even on success, as the
    // "gone" row shows.
    for (const auto& c : std::vector<Case>{{false, "Could not connect", "network error!", false},
                                           {true, "not json", "network error!", false},
                                           {true, "{\"errno\":2,\"errmsg\":\"not yours\"}", "not yours", false},
                                           {true, "{\"errno\":0,\"errmsg\":\"gone\"}", "gone", true}}) {
        Clear();
        std::vector<std::pair<bool, std::string>> answers;
        // No session is open here and the request still goes out, unlike the board operations in
        // the next test, which stop before sending.
        http->RemoveLevel(8, [&](bool ok, const std::string& m) { answers.emplace_back(ok, m); });
        Answer(c.transportOk, c.reply);
        ASSERT_EQ(answers.size(), 1u) << c.reply;
        EXPECT_EQ(answers[0].first, c.ok) << c.reply;
        EXPECT_EQ(answers[0].second, c.message) << c.reply;
    }
}

TEST_F(HttpManTest, TheSignedBoardOperationsSendNothingWhileLoggedOut) {
    std::vector<std::string> answers;
    http->UpdateLeaderboard(10, [&](bool ok, const ServerStarCount* s) {
        answers.push_back(std::string(ok ? "true" : "false") + (s ? " data" : " null"));
    });
    http->FetchMyLeaderboard(LeaderboardType::World, [&](bool ok, const ServerLeaderboardConfig* row) {
        answers.push_back(std::string(ok ? "true" : "false") + (row ? " data" : " null"));
    });
    // A null callback must be accepted on the logged-out path too. It adds no entry, so two
    // answers are expected from three calls.
    http->UpdateLeaderboard(10, nullptr);
    EXPECT_EQ(answers, (std::vector<std::string>{"false null", "false null"}));  // at once
    EXPECT_TRUE(sent.empty());

    // Logged in, they go out and read their data.
    LogIn("tok-3", "sec-3");
    const ServerStarCount* stars = nullptr;
    int starCount = 0;
    http->UpdateLeaderboard(10, [&](bool ok, const ServerStarCount* s) {
        EXPECT_TRUE(ok);
        // The pointer is kept only for the null comparison after the call. The count is read while
        // the callback runs.
        stars = s;
        if (s) starCount = s->starCount;
    });
    ASSERT_EQ(sent.size(), 1u);
    // The reply says 41 where 10 was sent, which proves that the value comes from the server and
    // not from the argument.
    Answer(true, "{\"errno\":0,\"data\":{\"starCount\":41}}");
    EXPECT_NE(stars, nullptr);
    EXPECT_EQ(starCount, 41);
}

// Masking must cover both directions, what is posted and what comes back, so the login reply
// repeats the Facebook token as well.
TEST_F(HttpManTest, TheLogNeverShowsTokensOrSecrets) {
    http->Login("FB-TOKEN-a81", nullptr);
    Answer(true, "{\"errno\":0,\"data\":{\"playerId\":9,\"token\":\"SESSION-TOKEN-b22\",\"secret\":\"SESSION-SECRET-c33\","
                 "\"facebookToken\":\"FB-TOKEN-a81\"}}");
    // Masking applies to the log text alone. The stored token is the real one, or later requests
    // could not use it.
    ASSERT_EQ(http->token, "SESSION-TOKEN-b22");
    http->UploadLevel("{}", nullptr);
    http->FetchMyLevels(nullptr);
    http->UpdateLeaderboard(3, nullptr);
    // The login was answered above and the list not cleared, so these three go to the upload, the
    // fetch and the leaderboard update in that order.
    for (int i = 0; i < 3; ++i) Answer(true, "{\"errno\":0,\"token\":\"SESSION-TOKEN-b22\"}");

    EXPECT_TRUE(engine::Log::HasLineContaining(
        "login result:{\"errno\":0,\"data\":{\"playerId\":9,\"token\":\"******\",\"secret\":\"******\","
        "\"facebookToken\":\"******\"}}"));
    EXPECT_TRUE(engine::Log::HasLineContaining("Post Url:" + kServer + "/session/login,json:{\"facebookToken\":\"******\""));
    // Only the start of the line is compared, because the checksum that follows depends on the
    // body.
    EXPECT_TRUE(engine::Log::HasLineContaining("Post Url:" + kServer + "/level_auth/upload?checksum="));
    EXPECT_TRUE(engine::Log::HasLineContaining("upload level result:True"));
    EXPECT_TRUE(engine::Log::HasLineContaining("fetch level result:True"));
    EXPECT_TRUE(engine::Log::HasLineContaining("leaderboard update result:True"));
    // The app secret is listed although it is never sent as such: it enters only the login
    // checksum and must not reach the log by another way.
    for (const char* secret : {"FB-TOKEN-a81", "SESSION-TOKEN-b22", "SESSION-SECRET-c33", kAppSecret.c_str()})
        EXPECT_EQ(engine::Log::CountLinesContaining(secret), 0) << secret;
}

TEST_F(HttpManTest, TheEditorsSavePostsTheWholeListAsOneFormField) {
    auto* gm = GameMan::Instance();
    gm->showedNetwork = true;  // no network notice over the screen
    game.LoadScene("StartScene");
    auto list = ConfigMan::Instance()->GetLevelConfigs(LevelListType::Normal, gm->editorGroup);
    // Guards list[0] below, which would read past the end of an empty group.
    ASSERT_FALSE(list.empty());
    gm->SaveLevelConfig(list[0], LevelListType::Normal);
    ASSERT_EQ(sent.size(), 1u);
    const auto& r = sent[0].request;
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, gm->SERVER_URL + "/save_supply_area");
    ASSERT_EQ(r.form.size(), 1u);
    // The expected text is built after the save from the group's current list, so it includes the
    // level just saved. The bracket check below confirms that an array is sent and not the single
    // level.
    EXPECT_EQ(r.form.at("content"),
              GameMan::LevelListContent(ConfigMan::Instance()->GetLevelConfigs(LevelListType::Normal, gm->editorGroup)));
    EXPECT_EQ(r.form.at("content").front(), '[');
    Answer(true, "ok");
    game.RunFrames(2);
    EXPECT_EQ(game.LabelText("lbInfo"), "save success");
}

}  // namespace
