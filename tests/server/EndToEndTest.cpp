// The whole online path on one machine: the game's own client against the
// real server on an ephemeral loopback port, over the backend's database.
#include "server/EndToEndFixture.h"

#include "core/StorageManager.h"
#include "online/ServerRecords.h"
#include "server/ProtocolTestSupport.h"
#include "support/RawHttp.h"

#include <unistd.h>

#include <chrono>
#include <optional>

// Takes one player through login, upload, approval, play counts, star boards and a server restart,
// with a live server on a database that the test parameter makes. SetUp starts the server first,
// then the headless game, and points the shared server configuration at the port it got; TearDown
// undoes this in reverse. A client request is asynchronous: the test starts it, its callback fills
// an Answer, and RunUntil runs game frames until that has happened. Operator requests go round the
// game and block until the reply is there.
void EndToEnd::SetUp() {
    database_ = GetParam().create();
    // A null database skips the case. GTEST_SKIP returns from SetUp at this point, so server_ and
    // game_ stay null, and TearDown, which still runs, has to cope with that.
    if (!database_) GTEST_SKIP() << GetParam().name << ": " << GetParam().skipReason();
    ServerProcessOptions options;
    options.database = database_->Url();
    server_ = std::make_unique<ServerProcess>(options);
    ASSERT_TRUE(server_->Start()) << server_->error();

    content_ = LevelContent(1);  // made before the game: it reads the shipped board in a harness of its own
    game_ = std::make_unique<GameHarness>();
    http_ = HttpMan::Instance();
    // The client is reached through Instance(), so a token of an earlier case could still be in
    // it. With it cleared, the later check for a non-empty token proves that this login set one.
    http_->token.clear();
    // The copy has to be taken before the loop below overwrites the entries; TearDown puts it
    // back.
    savedServers_ = ConfigMan::Instance()->serverConfig;
    // Every entry, so the test does not depend on which one is selected.
    auto& c = ConfigMan::Instance()->serverConfig;
    // Pointers, so that the assignment writes into the shared configuration and not into copies of
    // its entries.
    for (ServerHttpConfig* e : {&c.release, &c.debug, &c.local, &c.localprod})
        *e = {"http://127.0.0.1", std::to_string(server_->publicPort()), ServerProcess::LocalAppSecret()};
    // The boards are later fetched for "NZ" and their rows must show it, so the country set here
    // and the one in the test change together.
    StorageManager::SetString("deviceId", "end-to-end-device");
    StorageManager::SetString("country", "NZ");
}

// Without a game SetUp ended early and savedServers_ was never filled, so writing it back would
// wipe the shared configuration. The game goes before the server it talks to, and the server
// before the database it has open.
void EndToEnd::TearDown() {
    if (game_) ConfigMan::Instance()->serverConfig = savedServers_;
    game_.reset();
    server_.reset();
    database_.reset();
}

// The condition is tested before the clock: one that already holds returns true without a frame,
// and a result that arrives in the last frame counts even when the limit has passed. The clock is
// read between frames only, so a slow frame can overrun the limit.
bool EndToEnd::RunUntil(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        game_->RunFrames(1);
        ::usleep(1000);
    }
    return true;
}

// Content-Length counts the bytes of body, which is sent unchanged after the blank line. No game
// frame runs during the exchange, so client callbacks don't advance while it blocks.
std::pair<int, std::string> EndToEnd::OperatorPost(const std::string& path, const std::string& body) {
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                          "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    std::string response = RawHttp::Exchange(server_->operatorPort(), request);
    return {RawHttp::Status(response), RawHttp::Body(response)};
}

namespace {

// One answer of an HttpMan callback, waited for.
template <class Value>
struct Answer {
    // done says that the callback ran, ok what it reported. Waiting on ok alone would turn each
    // expected refusal into a timeout. The callbacks fill these by position, as in {true, ok}, so
    // the order of the fields matters.
    bool done = false, ok = false;
    // Keeps its default when a callback gives only {true, ok}, which lets Answer<int> serve for
    // calls that report nothing but success.
    Value value{};
};

// The stages build on one another: the approval needs the uploaded level, the counts need its id,
// and the checks after the restart need the 42 stars and the level left by the stages before.
TEST_P(EndToEnd, AGuestUploadsIsModeratedPlaysAndRanksAndKeepsTheSessionOverARestart) {
    Answer<int> login;
    http_->Login("", [&](bool ok) { login = {true, ok}; });
    ASSERT_TRUE(RunUntil([&] { return login.done; }));
    ASSERT_TRUE(login.ok);
    ASSERT_FALSE(http_->token.empty());

    const std::string& content = content_;
    Answer<int> upload;
    http_->UploadLevel(content, [&](bool ok) { upload = {true, ok}; });
    ASSERT_TRUE(RunUntil([&] { return upload.done; }));
    ASSERT_TRUE(upload.ok);

    // The game's own moderation goes to the public address and is refused there.
    Answer<std::string> gameReview;
    http_->ReviewLevel(1, true, false, [&](bool ok, const std::string& message) { gameReview = {true, ok, message}; });
    Answer<int> gameList;
    http_->FetchReviewLevels([&](bool ok, const std::vector<ServerLevelConfig>*) { gameList = {true, ok}; });
    ASSERT_TRUE(RunUntil([&] { return gameReview.done && gameList.done; }));
    EXPECT_FALSE(gameReview.ok);
    EXPECT_FALSE(gameList.ok);

    // On the operator listener: the level waits, and the test approves it.
    auto [listStatus, listBody] = OperatorPost("/level/review_list", ToBody(TokenOnly{}));
    ASSERT_EQ(listStatus, 200) << listBody;
    FetchLevelsResult waiting;
    ASSERT_TRUE(ReadReply(listBody, waiting)) << listBody;
    // One waiting level also shows that the refused review above neither approved nor removed the
    // upload.
    ASSERT_TRUE(waiting.data && waiting.data->size() == 1) << listBody;
    // The upload's callback reports success alone, so the id has to come from this list.
    int32_t id = waiting.data->front()._id;
    EXPECT_EQ(waiting.data->front().content, content);
    auto [reviewStatus, reviewBody] = OperatorPost("/tools/review", ToBody(ReviewLevelParam{id, true, false}));
    ASSERT_EQ(reviewStatus, 200) << reviewBody;

    Answer<std::vector<ServerLevelConfig>> newest;
    // The list is copied inside the callback, and a null pointer becomes an empty vector, so the
    // checks below never follow a pointer that is gone.
    http_->FetchLevels(LevelType::Newest, 10, [&](bool ok, const std::vector<ServerLevelConfig>* levels) {
        newest = {true, ok, levels ? *levels : std::vector<ServerLevelConfig>{}};
    });
    ASSERT_TRUE(RunUntil([&] { return newest.done; }));
    ASSERT_TRUE(newest.ok);
    ASSERT_EQ(newest.value.size(), 1u);
    EXPECT_EQ(newest.value[0]._id, id);
    EXPECT_TRUE(newest.value[0].approved);

    // A play, a like, and a win sent twice: counted once.
    Answer<int> play, like, win, winAgain;
    http_->AddChallengeLevelCount(id, [&](bool ok) { play = {true, ok}; });
    http_->FeedBackLevel(id, true, [&](bool ok) { like = {true, ok}; });
    ASSERT_TRUE(RunUntil([&] { return play.done && like.done; }));
    http_->AddLevelWinCount(id, [&](bool ok) { win = {true, ok}; });
    ASSERT_TRUE(RunUntil([&] { return win.done; }));
    // Sent only after the first win was answered. With both under way at once either could be the
    // refused one, and the checks below name which.
    http_->AddLevelWinCount(id, [&](bool ok) { winAgain = {true, ok}; });
    ASSERT_TRUE(RunUntil([&] { return winAgain.done; }));
    EXPECT_TRUE(play.ok);
    EXPECT_TRUE(like.ok);
    EXPECT_TRUE(win.ok);
    EXPECT_FALSE(winAgain.ok) << "a win counts once a day from one address";
    Answer<std::vector<ServerLevelConfig>> counted;
    http_->FetchLevels(LevelType::Newest, 10, [&](bool ok, const std::vector<ServerLevelConfig>* levels) {
        counted = {true, ok, levels ? *levels : std::vector<ServerLevelConfig>{}};
    });
    ASSERT_TRUE(RunUntil([&] { return counted.done; }));
    ASSERT_EQ(counted.value.size(), 1u);
    EXPECT_EQ(counted.value[0].challengeCount, 1);
    EXPECT_EQ(counted.value[0].likeCount, 1);
    EXPECT_EQ(counted.value[0].winCount, 1);

    // Stars and the three boards.
    Answer<int> stars;
    http_->UpdateLeaderboard(42, [&](bool ok, const ServerStarCount* s) { stars = {true, ok, s ? s->starCount : -1}; });
    ASSERT_TRUE(RunUntil([&] { return stars.done; }));
    ASSERT_TRUE(stars.ok);
    EXPECT_EQ(stars.value, 42);
    // An empty optional means no answer yet, while a failed fetch stores an empty vector. So a
    // failure ends the wait, and the size check then names the board.
    std::optional<std::vector<ServerLeaderboardConfig>> boards[3];
    for (auto type : {LeaderboardType::Country, LeaderboardType::InnerCountry, LeaderboardType::World}) {
        // type is captured by value because the loop has moved on when the callback runs. Its enum
        // value picks the slot, so the three types have to number 0 to 2.
        http_->FetchLeaderboardList(type, "NZ", 10, true, [&, type](bool ok, const std::vector<ServerLeaderboardConfig>* rows) {
            boards[static_cast<int>(type)] = ok && rows ? *rows : std::vector<ServerLeaderboardConfig>{};
        });
    }
    ASSERT_TRUE(RunUntil([&] { return boards[0] && boards[1] && boards[2]; }));
    for (int type = 0; type < 3; ++type) {
        ASSERT_EQ(boards[type]->size(), 1u) << "board " << type;
        EXPECT_EQ((*boards[type])[0].s, 42) << "board " << type;
        EXPECT_EQ((*boards[type])[0].r, 1) << "board " << type;
        EXPECT_EQ((*boards[type])[0].c, "NZ") << "board " << type;
    }
    EXPECT_EQ((*boards[2])[0].id, (*boards[1])[0].id);

    // A restart keeps the session: signed requests go on without a new login.
    ASSERT_TRUE(server_->Restart()) << server_->error();
    Answer<ServerLeaderboardConfig> mine;
    // The game still has the port written in SetUp and the token of the first login. These
    // requests succeed only if the server came back on that port and still knows the session.
    http_->FetchMyLeaderboard(LeaderboardType::World, [&](bool ok, const ServerLeaderboardConfig* row) {
        mine = {true, ok, row ? *row : ServerLeaderboardConfig{}};
    });
    Answer<std::vector<ServerLevelConfig>> myLevels;
    http_->FetchMyLevels([&](bool ok, const std::vector<ServerLevelConfig>* levels) {
        myLevels = {true, ok, levels ? *levels : std::vector<ServerLevelConfig>{}};
    });
    ASSERT_TRUE(RunUntil([&] { return mine.done && myLevels.done; }));
    ASSERT_TRUE(mine.ok);
    EXPECT_EQ(mine.value.r, 1);
    EXPECT_EQ(mine.value.ms, 42);
    ASSERT_TRUE(myLevels.ok);
    ASSERT_EQ(myLevels.value.size(), 1u);
    EXPECT_EQ(myLevels.value[0]._id, id);
}

}  // namespace

// The factory runs in SetUp, so a database is made for each case and not once for the suite.
INSTANTIATE_TEST_SUITE_P(Sqlite, EndToEnd,
                         ::testing::Values(StorageBackend{"sqlite", [] { return MakeSqliteTestDatabase(); }}),
                         StorageBackendName);
