// What only the PostgreSQL backend has: several servers on one database (each
// storage here stands for one process with its own connections), migrations
// raced at start, the address forms, and a database that drops connections.
#include "storage/postgres/PostgresStorage.h"
#include "support/PostgresCluster.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in its own nested #if because a compiler without __has_feature could not
// parse the call on the same line. If a compiler offers both this and the macro below, the two
// definitions are identical, which the preprocessor allows.
#define VORPANE_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORPANE_LEAK_CHECKED 1
#endif
#ifdef VORPANE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class PostgresStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the next line: Shared() can return null when no cluster could be
        // started, and its result is dereferenced there.
        VORPANE_REQUIRE_POSTGRES();
        url_ = PostgresCluster::Shared()->CreateDatabase();
    }

    // The static counter gives each login its own session hash, even for the same device or across
    // tests in one process. It is not synchronised, so call this from one thread only.
    int32_t NewPlayer(Storage& storage, const std::string& device, const std::string& country) {
        static int sessions = 0;
        return storage.Login(LoginRecord{device, country, 0},
                             NewSession{"hash-" + device + "-" + std::to_string(++sessions), "secret", 4'000'000'000});
    }

    std::string url_;
};

// The ranks a full count gives: one plus the players with strictly more stars.
int FullCountRank(const std::map<int32_t, std::pair<int32_t, std::string>>& players, int32_t stars,
                  const std::string& country) {
    int rank = 1;
    // Equal stars share a rank and leave a gap after it: with 300, 200, 200 and 100 the ranks are
    // 1, 2, 2 and 4. An empty country counts the whole world.
    for (const auto& [id, p] : players)
        if (p.first > stars && (country.empty() || p.second == country)) ++rank;
    return rank;
}

TEST_F(PostgresStorageTest, RanksEqualAFullCountAfterConcurrentUpdatesFromTwoServers) {
    // Two servers, four connections each, sixteen threads raising the stars of
    // a few players at once and moving them between countries: every update
    // of one player races others of the same player on the other server.
    PostgresStorage first(url_, 4), second(url_, 4);
    const std::vector<std::string> countries = {"DE", "FR", "JP"};
    constexpr int kPlayers = 12;
    std::vector<int32_t> ids;
    for (int i = 0; i < kPlayers; ++i) ids.push_back(NewPlayer(first, "device-" + std::to_string(i), countries[i % 3]));

    // 16 threads of 60 updates make 960, about 80 for each of the twelve players, split evenly
    // between the two servers.
    constexpr int kThreads = 16, kUpdates = 60;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Storage& storage = t % 2 ? static_cast<Storage&>(second) : first;
            // Seeded by thread number, so every run draws the same updates and only their
            // interleaving varies. That matters below: a player no update ever drew would have no
            // board row.
            std::mt19937 random(t);
            for (int u = 0; u < kUpdates; ++u) {
                int32_t id = ids[random() % kPlayers];
                int32_t stars = static_cast<int32_t>(random() % 300);
                // About one update in four names a country; the rest pass an empty one, which
                // leaves the player's country as it is.
                std::string country = random() % 4 == 0 ? countries[random() % 3] : "";
                try {
                    storage.UpdateStars(id, stars, country);
                } catch (const StorageError& e) {
                    // Exceptions must be caught here, since one leaving the thread function would
                    // end the process. Only the thread that takes the counter to 1 reports its
                    // message; the main thread stops the test after the join.
                    if (++failures == 1) ADD_FAILURE() << e.what();
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(failures.load(), 0);

    // Read back rather than computed, because the interleaving decides which country a player ends
    // in. The ranks are then checked against these stored stars.
    std::map<int32_t, std::pair<int32_t, std::string>> truth;
    for (int32_t id : ids) {
        auto player = first.FindPlayer(id);
        ASSERT_TRUE(player);
        truth[id] = {player->stars, player->country};
    }
    std::map<std::string, int64_t> sums;
    for (const auto& [id, p] : truth) sums[p.second] += p.first;

    // Both servers are asked, so a rank that one of them got right only for its own updates would
    // show.
    for (Storage* storage : {static_cast<Storage*>(&first), static_cast<Storage*>(&second)}) {
        for (const auto& [id, p] : truth) {
            auto world = storage->PlayerRow(id, "");
            ASSERT_TRUE(world);
            EXPECT_EQ(world->rank, FullCountRank(truth, p.first, "")) << "player " << id;
            auto home = storage->PlayerRow(id, p.second);
            ASSERT_TRUE(home);
            EXPECT_EQ(home->rank, FullCountRank(truth, p.first, p.second)) << "player " << id << " in " << p.second;
        }
        auto board = storage->TopPlayers("", kPlayers);
        ASSERT_EQ(board.size(), size_t(kPlayers));
        for (const auto& row : board) EXPECT_EQ(row.rank, FullCountRank(truth, row.stars, ""));
        for (const auto& row : storage->TopCountries(10)) {
            EXPECT_EQ(row.stars, sums[row.country]) << row.country;
            int rank = 1;
            // Each comparison adds 0 or 1, so the rank is one plus the countries with a larger
            // sum, and equal sums share a rank.
            for (const auto& [c, s] : sums) rank += s > row.stars;
            EXPECT_EQ(row.rank, rank) << row.country;
        }
    }
    // The pools stayed within their size.
    EXPECT_LE(first.OpenConnections(), 4);
    EXPECT_LE(second.OpenConnections(), 4);
}

TEST_F(PostgresStorageTest, ServersStartingTogetherMigrateOnce) {
    constexpr int kServers = 6;
    // Sized before the threads start: each thread writes only its own slot, so neither vector
    // reallocates and no lock is needed.
    std::vector<std::unique_ptr<Storage>> servers(kServers);
    std::vector<std::string> errors(kServers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kServers; ++i) {
        threads.emplace_back([&, i] {
            try {
                servers[i] = std::make_unique<PostgresStorage>(url_, 2);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < kServers; ++i) EXPECT_TRUE(servers[i]) << errors[i];

    pqxx::connection check(url_);
    pqxx::work tx(check);
    auto steps = tx.exec("SELECT version FROM schema_migrations ORDER BY version");
    ASSERT_FALSE(steps.empty());
    // Versions must run 1, 2, 3 without gap or repeat. A first step recorded twice would read 1,
    // 1, 2 and fail at index 1, where 2 is expected.
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i][0].as<int>(), int(i) + 1);
}

TEST_F(PostgresStorageTest, AReopenedDatabaseKeepsItsRows) {
    int32_t player;
    {
        // The inner scope closes this storage before the next one opens, so the rows read later
        // can only come from the database.
        PostgresStorage storage(url_);
        player = NewPlayer(storage, "kept-device", "SE");
        storage.UpdateStars(player, 42, "");
    }
    PostgresStorage again(url_);
    auto row = again.PlayerRow(player, "SE");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->stars, 42);
    EXPECT_EQ(row->rank, 1);
}

TEST_F(PostgresStorageTest, AddressForms) {
    PostgresCluster& cluster = *PostgresCluster::Shared();
    // The database name is whatever follows the last slash, which holds only while the URL carries
    // no parameters with a slash in them.
    std::string name = url_.substr(url_.rfind('/') + 1);
    std::string postgresScheme = "postgres://" + url_.substr(std::string("postgresql://").size());
    struct Case {
        const char* what;
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"the URL", url_, true},
        {"the short scheme", postgresScheme, true},
        {"the keyword form", cluster.KeywordUrl(name), true},
        {"a database that does not exist", cluster.Url("no_such_database"), false},
        {"a socket folder that does not exist", "postgresql://vorpane@%2Fno%2Fsuch%2Ffolder/x", false},
        {"an unknown URL parameter", url_ + "?nonsense=1", false},
    };
    for (const auto& c : cases) {
        // Accepts judges only the form of an address, so it is true even for those that cannot be
        // opened. Opening them is what fails, and it must fail with StorageError, not with an
        // exception of the client library.
        EXPECT_TRUE(PostgresStorage::Accepts(c.url)) << c.what;
        if (c.opens) {
            EXPECT_NO_THROW(OpenStorage(c.url)) << c.what;
        } else {
            EXPECT_THROW(OpenStorage(c.url), StorageError) << c.what;
        }
    }
    // "hostile" starts with libpq's keyword "host" but has no equals sign, so a mere prefix match
    // would wrongly take it.
    for (const char* other : {"sqlite:/tmp/x.db", "mysql://host/db", "", "hostile"})
        EXPECT_FALSE(PostgresStorage::Accepts(other)) << other;
}

TEST_F(PostgresStorageTest, CutConnectionsAreReplacedWithoutAnError) {
    PostgresStorage storage(url_, 3);
    int32_t player = NewPlayer(storage, "device", "NO");
    // Three connections open and idle in the pool.
    std::vector<std::thread> threads;
    // Run at the same time so that the pool has reason to open more than one connection.
    for (int i = 0; i < 3; ++i) threads.emplace_back([&] { storage.UpdateStars(player, 1, ""); });
    for (auto& thread : threads) thread.join();

    // The database drops them all, as after a restart or a fail-over.
    {
        // A connection outside the pool. The query leaves out its own backend, which would
        // otherwise be cut before the commit.
        pqxx::connection admin(url_);
        pqxx::work tx(admin);
        tx.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                 " WHERE datname = current_database() AND pid <> pg_backend_pid()");
        tx.commit();
    }
#ifdef VORPANE_LEAK_CHECKED
    // libpqxx 6.4 keeps libpq's error result of a BEGIN sent on a cut
    // connection: its leak, not ours.
    __lsan::ScopedDisabler libpqxxLeaksHere;
#endif
    // As many updates as the pool may hold connections, so one repaired connection is not enough
    // if the pool hands out another. The stars rise each time because a lower count would not
    // replace a higher one.
    for (int stars : {5, 6, 7}) {
        StarUpdate update;
        ASSERT_NO_THROW(update = storage.UpdateStars(player, stars, "")) << stars;
        EXPECT_EQ(update.stars, stars);
    }
    EXPECT_EQ(storage.PlayerRow(player, "")->stars, 7);
}

TEST_F(PostgresStorageTest, ATextWithANulByteIsRefusedRatherThanCutShort) {
    PostgresStorage storage(url_);
    int32_t player = NewPlayer(storage, "author", "IT");
    // The length is needed: built from the literal alone, the string would end at the NUL and hold
    // just "a".
    const std::string nul("a\0b", 3);
    EXPECT_THROW(storage.CreateLevel(LevelDraft{player, "name" + nul, "content", "hash"}, 1), StorageError);
    EXPECT_THROW(storage.CreateLevel(LevelDraft{player, "name", "content" + nul, "hash"}, 1), StorageError);
    EXPECT_THROW(storage.Login(LoginRecord{"device" + nul, "IT", 0}, NewSession{"t", "s", 10}), StorageError);
    // Nothing of them was kept, and the storage goes on.
    EXPECT_TRUE(storage.ListPlayerLevels(player, 10).empty());
    // Uses the same hash as the refused drafts, so created also shows that neither of them was
    // stored and now counts as a duplicate.
    auto made = storage.CreateLevel(LevelDraft{player, "name", "content", "hash"}, 1);
    EXPECT_TRUE(made.created);
    EXPECT_EQ(storage.FindLevel(made.levelId)->playerName, "name");
}

}  // namespace
