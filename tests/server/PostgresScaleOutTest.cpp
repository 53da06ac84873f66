// Two real vorpane-server processes on one PostgreSQL database, as behind a
// load balancer: a session made on one server signs requests on the other,
// and ranks after concurrent star updates through both equal a full count.
#include "engine/crypto/Digest.h"
#include "online/ServerRecords.h"
#include "support/PostgresCluster.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace {

// Runs servers on a PostgreSQL database and checks that two of them sharing one agree on sessions
// and ranks. The fixture makes a database and starts both servers at the same moment; its helpers
// log in, sign a request and read the reply on whichever server they are handed. The LoginData of
// a login carries the token and secret for later requests to either server. The rank case loads
// both from eight threads, joins them, and compares each server's ranks with counts made here. The
// last case uses one server at a time, without the fixture.
std::string Post(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class PostgresScaleOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        VORPANE_REQUIRE_POSTGRES();
        url_ = PostgresCluster::Shared()->CreateDatabase();
        for (auto& server : servers_) {
            ServerProcessOptions options;
            options.database = url_;
            server = std::make_unique<ServerProcess>(options);
        }
        // Both start at once: the schema is made once while the other waits.
        std::thread other([&] { started_[1] = servers_[1]->Start(); });
        started_[0] = servers_[0]->Start();
        // Joined before the first assertion on the results: ASSERT_TRUE returns from SetUp, and
        // destroying a thread that is still joinable ends the whole process.
        other.join();
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(started_[i]) << servers_[i]->error();
    }

    // Folds a running index onto the two servers, so player 3 goes to server 1. The index must not
    // be negative, since -1 % 2 is -1.
    ServerProcess& server(int i) { return *servers_[i % 2]; }

    // There is no session yet, so the checksum is made from the device id and the app secret, not
    // from the body. A failed login is recorded by EXPECT and gives an empty LoginData when the
    // reply has no data; callers see that as an empty token.
    LoginData Login(ServerProcess& on, const std::string& device, const std::string& country) {
        LoginParam p;
        p.deviceId = device;
        p.platform = 3;
        p.country = country;
        p.checksum = engine::Digest::Sha1Hex(device + ServerProcess::LocalAppSecret());
        std::string answer = RawHttp::Exchange(on.publicPort(), Post("/session/login", ToBody(p)));
        LoginResult reply;
        EXPECT_TRUE(ReadReply(RawHttp::Body(answer), reply)) << answer;
        EXPECT_EQ(reply.errNo, 0) << reply.errmsg;
        return reply.data ? *reply.data : LoginData{};
    }
    // The checksum covers the exact bytes of body followed by the session's secret, so the same
    // string has to be hashed and sent. The token travels inside the body, where the callers put
    // it.
    std::string Signed(ServerProcess& on, const std::string& path, const std::string& body, const LoginData& session) {
        return RawHttp::Body(RawHttp::Exchange(
            on.publicPort(), Post(path + "?checksum=" + engine::Digest::Sha1Hex(body + session.secret), body)));
    }
    // Gives the star count from the reply, or -1 when the reply can't be read, carries an error or
    // has no data. The tests send no negative count, so -1 can't be mistaken for a real one.
    int UpdateStars(ServerProcess& on, const LoginData& session, int stars) {
        UpdateLeaderboardParam p;
        p.token = session.token;
        p.starCount = stars;
        UpdateLeaderResult reply;
        if (!ReadReply(Signed(on, "/leaderboard_auth/update", ToBody(p), session), reply) || reply.errNo != 0) return -1;
        return reply.data ? reply.data->starCount : -1;
    }
    // An unreadable reply, an error and missing data all become nullopt without failing the test
    // here, so callers have to assert on the result before they use it.
    std::optional<ServerLeaderboardConfig> Me(ServerProcess& on, const LoginData& session, LeaderboardType type) {
        FetchLeaderboardParam p;
        p.token = session.token;
        p.type = static_cast<int32_t>(type);
        FetchLeaderboardMe reply;
        if (!ReadReply(Signed(on, "/leaderboard_auth/me", ToBody(p), session), reply) || reply.errNo != 0 || !reply.data)
            return std::nullopt;
        return *reply.data;
    }

    std::string url_;
    std::unique_ptr<ServerProcess> servers_[2];
    // Each entry is written by one thread and read only after the join, so plain bools are enough.
    bool started_[2] = {false, false};
};

TEST_F(PostgresScaleOutTest, ASessionFromOneServerSignsOnTheOther) {
    LoginData session = Login(server(0), "roaming-device", "PT");
    ASSERT_FALSE(session.token.empty());
    EXPECT_EQ(UpdateStars(server(1), session, 12), 12);
    auto me = Me(server(0), session, LeaderboardType::World);
    ASSERT_TRUE(me);
    EXPECT_EQ(me->ms, 12);
    EXPECT_EQ(me->r, 1);
    // The session outlives both servers: it lives in the database.
    ASSERT_EQ(server(0).Stop(), 0);
    // Both servers are down before one starts again, so no running process can have carried the
    // session over in memory.
    ASSERT_EQ(server(1).Stop(), 0);
    ASSERT_TRUE(server(1).Start()) << server(1).error();
    // 20 is above the 12 stored before, so the expected answer is the same whether the highest or
    // the latest count is kept.
    EXPECT_EQ(UpdateStars(server(1), session, 20), 20);
}

TEST_F(PostgresScaleOutTest, RanksEqualAFullCountAfterConcurrentUpdatesThroughBothServers) {
    const std::vector<std::string> countries = {"DE", "FR", "JP"};
    // Ten players over three countries give uneven groups: DE has players 0, 3, 6 and 9, FR and JP
    // three each. Ranks within a country thus differ from ranks in the world.
    constexpr int kPlayers = 10;
    std::vector<LoginData> sessions;
    for (int i = 0; i < kPlayers; ++i)
        sessions.push_back(Login(server(i), "player-" + std::to_string(i), countries[i % countries.size()]));

    // Every client sends its updates to both servers by turns, so updates of
    // one player race each other on the two.
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        // c is captured by value because the loop changes it while the threads run. The sessions
        // are shared by reference and only read.
        clients.emplace_back([&, c] {
            // Seeded with the client's number, so each run sends the same players and stars; only
            // the interleaving of the threads varies.
            std::mt19937 random(c);
            for (int u = 0; u < 20; ++u) {
                const LoginData& session = sessions[random() % kPlayers];
                // c + u alternates the server: client 3 starts on server 1, then 0, then 1.
                // Failures go into an atomic counter that the main thread checks after the join.
                if (UpdateStars(server(c + u), session, static_cast<int>(random() % 300)) < 0) ++refused;
            }
        });
    }
    // Every update has to be finished before the stars are read back, or the ranks compared later
    // could belong to other numbers.
    for (auto& client : clients) client.join();
    ASSERT_EQ(refused.load(), 0);

    // The truth: each player's stars as the boards show them, counted here.
    std::map<int32_t, std::pair<int, std::string>> truth;
    for (int i = 0; i < kPlayers; ++i) {
        auto me = Me(server(i), sessions[i], LeaderboardType::World);
        ASSERT_TRUE(me) << i;
        truth[sessions[i].playerId] = {me->ms, countries[i % countries.size()]};
    }
    for (int i = 0; i < kPlayers; ++i) {
        auto [stars, country] = truth[sessions[i].playerId];
        // A rank is one plus the number of players with strictly more stars, so equal stars share
        // a rank: 50, 40, 40 and 30 give 1, 2, 2 and 4. The player is in truth too but never has
        // more than itself.
        int world = 1, home = 1;
        for (const auto& [id, other] : truth) {
            world += other.first > stars;
            home += other.first > stars && other.second == country;
        }
        // Both servers are asked for each player, so one that answers from outdated ranks is found
        // even if the other is right.
        for (int s = 0; s < 2; ++s) {
            auto w = Me(server(s), sessions[i], LeaderboardType::World);
            auto h = Me(server(s), sessions[i], LeaderboardType::InnerCountry);
            ASSERT_TRUE(w && h) << "player " << i << " on server " << s;
            EXPECT_EQ(w->r, world) << "player " << i << " on server " << s;
            EXPECT_EQ(h->r, home) << "player " << i << " on server " << s;
        }
    }
}

TEST(PostgresServerAddress, TheServerOpensEitherFormOfAPostgresAddress) {
    VORPANE_REQUIRE_POSTGRES();
    PostgresCluster& cluster = *PostgresCluster::Shared();
    std::string url = cluster.CreateDatabase();
    // Takes everything after the last slash as the name, so it relies on CreateDatabase returning
    // an address that ends with it.
    std::string name = url.substr(url.rfind('/') + 1);
    // Both forms name the same database, and each server is gone before the next starts. The
    // second therefore opens a database that the first has already set up, and logs in the same
    // device again.
    for (const std::string& address : {url, cluster.KeywordUrl(name)}) {
        ServerProcessOptions options;
        options.database = address;
        ServerProcess server(options);
        ASSERT_TRUE(server.Start()) << address << ": " << server.error();
        LoginParam p;
        p.deviceId = "device";
        p.checksum = engine::Digest::Sha1Hex(p.deviceId + ServerProcess::LocalAppSecret());
        LoginResult reply;
        ASSERT_TRUE(ReadReply(RawHttp::Body(RawHttp::Exchange(server.publicPort(), Post("/session/login", ToBody(p)))),
                              reply));
        EXPECT_EQ(reply.errNo, 0) << address << ": " << reply.errmsg;
    }
}

}  // namespace
