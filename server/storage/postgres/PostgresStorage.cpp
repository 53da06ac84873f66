/*
 * Keeps players, sessions, levels and the star board in PostgreSQL. The public operations hand a
 * callback to Transact or Read, and both go through Run, which leases a connection, commits,
 * retries what may be repeated and turns other failures into StorageError. The players table holds
 * each player's stars; the histogram and total tables hold sums derived from it, from which ranks
 * are read. MovePlayer must therefore run in the same transaction as a change of a listed player's
 * stars or country, with the player's row already locked.
 */
#include "storage/postgres/PostgresStorage.h"

#include "storage/postgres/PostgresMigrations.h"
#include "storage/postgres/PreparedTx.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>

namespace {

// Columns of a level, in the order ReadLevel takes them.
constexpr const char* kLevelColumns =
    "id, player_id, player_name, content, like_count, challenge_count, win_count, created_at, deleted, approved,"
    " recommended, content_hash";
// The same for the public lists, without the content.
constexpr const char* kListedColumns =
    "id, player_id, player_name, '', like_count, challenge_count, win_count, created_at, deleted, approved,"
    " recommended, content_hash";

// Reads by position, so a change to the column order has to be made here and in both column lists.
// For the public lists column 3 is the literal '', which leaves content empty.
LevelRecord ReadLevel(const pqxx::row& row) {
    LevelRecord level;
    level.id = row[0].as<int32_t>();
    level.playerId = row[1].as<int32_t>();
    level.playerName = row[2].as<std::string>();
    level.content = row[3].as<std::string>();
    level.likeCount = row[4].as<int32_t>();
    level.challengeCount = row[5].as<int32_t>();
    level.winCount = row[6].as<int32_t>();
    level.createdAt = row[7].as<int64_t>();
    level.deleted = row[8].as<bool>();
    level.approved = row[9].as<bool>();
    level.recommended = row[10].as<bool>();
    level.contentHash = row[11].as<std::string>();
    return level;
}

std::vector<LevelRecord> ReadLevels(const pqxx::result& result) {
    std::vector<LevelRecord> levels;
    levels.reserve(result.size());
    for (const auto& row : result) levels.push_back(ReadLevel(row));
    return levels;
}

// Columns of a board row: id, facebook id, name, stars, country, skin; the rank is added by each query.
constexpr const char* kBoardColumns = "p.id, p.facebook_id, p.name, p.stars, p.country, p.skin_id";

// Pass withRank only when the query adds the rank as a seventh column; otherwise row[6] does not
// exist. Stars are null for a player who never reported any, and they read as 0.
BoardRow ReadBoardRow(const pqxx::row& row, bool withRank) {
    BoardRow board;
    board.playerId = row[0].as<int32_t>();
    board.facebookId = row[1].as<std::string>();
    board.name = row[2].as<std::string>();
    board.stars = row[3].is_null() ? 0 : row[3].as<int32_t>();
    board.country = row[4].as<std::string>();
    board.skinId = row[5].as<int32_t>();
    if (withRank) board.rank = row[6].as<int32_t>();
    return board;
}

// The smoothed rates: an unplayed or unrated level sits at one half; wins
// never count above the plays.
constexpr const char* kWinRate = "(LEAST(win_count, challenge_count) + 1.0) / (challenge_count + 2.0)";
// The decimal constants keep PostgreSQL from dividing integers: 3 likes and 1 dislike give 4.0 /
// 6.0, about 0.67, where integer division would give 0.
constexpr const char* kLikeRate = "(like_count + 1.0) / (like_count + dislike_count + 2.0)";

// The key and order of each public list, over approved levels that are not deleted.
struct ListOrder {
    // Appended to an open WHERE clause, so a filter that is not empty begins with " AND".
    const char* filter;
    const char* order;
};

// The counted orders end with id, so levels with equal values keep a fixed order between calls.
// Relaxed is the exact reverse of Hardest, which lets the one index on (win_rate, id) serve both.
ListOrder OrderOf(LevelOrder order) {
    switch (order) {
        case LevelOrder::Recommended: return {" AND recommended", "id DESC"};
        case LevelOrder::MostLiked: return {"", "like_count DESC, id DESC"};
        case LevelOrder::Newest: return {"", "id DESC"};
        case LevelOrder::Relaxed: return {"", "win_rate DESC, id DESC"};
        case LevelOrder::MostPlayed: return {"", "challenge_count DESC, id DESC"};
        case LevelOrder::Hardest: return {"", "win_rate, id"};
        case LevelOrder::Random: return {"", "random_key"};
    }
    return {"", "id DESC"};
}

// An int array literal for `= ANY($n::integer[])`: only digits and signs go in.
std::string IntArray(const std::vector<int32_t>& values) {
    // {4, -7} becomes "{4,-7}". An empty list becomes "{}", which equals no id, so nothing is
    // excluded.
    std::string text = "{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(values[i]);
    }
    return text + "}";
}

// PostgreSQL rejects a negative LIMIT, so -5 becomes 0 and gives an empty list; a request for 5000
// rows gets at most 1000.
int ClampLimit(int limit) { return std::clamp(limit, 0, 1000); }

// The counters a counted request adds to and the mark group it is kept under
// (a like and a dislike of one day are one feedback).
struct CountTarget {
    // A SET fragment that Count pastes into its UPDATE. It must stay fixed text from this file,
    // because it is not passed as a parameter.
    const char* update;
    int group;
};

// Plays and wins have groups of their own, so one address can add a play, a win and one feedback
// to a level on the same day. The group numbers are stored in level_marks: renumbering them would
// make marks already kept stand for another kind.
CountTarget TargetOf(CountKind kind) {
    switch (kind) {
        case CountKind::Like: return {"like_count = like_count + 1", 0};
        case CountKind::Dislike: return {"dislike_count = dislike_count + 1", 0};
        case CountKind::Challenge: return {"challenge_count = challenge_count + 1", 1};
        case CountKind::Win: return {"win_count = win_count + 1", 2};
    }
    return {"like_count = like_count", 0};
}

// A database that does not answer fails the request instead of holding its
// worker thread: connecting gives up after 10 s unless the address says
// otherwise, and every statement after 30 s.
std::string WithConnectTimeout(const std::string& url) {
    if (url.find("connect_timeout=") != std::string::npos) return url;
    // The keyword form separates its settings by spaces: "host=db dbname=game" becomes "host=db
    // dbname=game connect_timeout=10".
    if (url.find("://") == std::string::npos) return url + " connect_timeout=10";
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "connect_timeout=10";
}

// The pool runs this once on each new connection. It uses a nontransaction because a SET inside a
// transaction that is not committed would be undone. The limit is in milliseconds and stays for
// the whole session, so it also covers migrations, including the wait for their lock.
void LimitStatements(pqxx::connection& connection) {
    pqxx::nontransaction work(connection);
    work.exec("SET statement_timeout = 30000");
}

}  // namespace

// Connects and migrates at once, so a wrong address or a failing migration shows when the storage
// is opened and not at the first request. This does not go through Run: a failure here is not
// retried.
PostgresStorage::PostgresStorage(const std::string& url, int maxConnections)
    : pool_(WithConnectTimeout(url), maxConnections, LimitStatements) {
    try {
        // The lease ends with the try block, and the connection then waits in the pool for the
        // first request.
        auto lease = pool_.Acquire();
        PostgresMigrations::Apply(*lease);
    } catch (const std::exception& e) {
        throw StorageError(std::string("PostgreSQL: ") + e.what());
    }
}

PostgresStorage::~PostgresStorage() = default;

// Looks only at how the text begins and does not connect, so a malformed address can be accepted
// here and fail in the constructor. rfind with position 0 tests for a prefix without searching the
// rest.
bool PostgresStorage::Accepts(const std::string& url) {
    std::string_view text(url);
    if (text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0) return true;
    // The keyword form begins with one of libpq's connection keywords.
    static const char* const keywords[] = {"host=", "hostaddr=", "dbname=", "user=", "port=", "service=", "password="};
    for (const char* keyword : keywords)
        if (text.rfind(keyword, 0) == 0) return true;
    return false;
}

// Runs the callback in a transaction of type Tx and returns its result. The callback may run up to
// eight times, so it must build its result afresh and leave nothing behind in captured variables.
// The order of the handlers matters: in libpqxx statement_completion_unknown derives from
// transaction_rollback, so it has to be caught first, or a commit of unknown outcome would be
// repeated.
template <class Tx, class Work>
auto PostgresStorage::Run(Work&& work) -> decltype(work(std::declval<PreparedTx&>())) {
    constexpr int kAttempts = 8;
    // Left only by a return or a throw. A handler that does not throw falls through to the next
    // attempt at once, without a pause; the eighth failure is reported.
    for (int attempt = 1;; ++attempt) {
        try {
            // Leased anew for each attempt, so no connection is held between attempts and a retry
            // after a lost one gets another.
            auto lease = pool_.Acquire();
            try {
                // Declared after the lease and so destroyed before it: an unfinished transaction
                // is rolled back before the connection returns to the pool.
                Tx transaction(*lease);
                PreparedTx tx(transaction, *lease);
                // A void result cannot be stored in a variable, so such callbacks need a branch of
                // their own.
                if constexpr (std::is_void_v<decltype(work(tx))>) {
                    work(tx);
                    transaction.commit();
                    return;
                } else {
                    // Held back until the commit has succeeded, so the caller never sees a result
                    // that was not kept. An early return inside a callback also ends in a commit.
                    auto result = work(tx);
                    transaction.commit();
                    return result;
                }
            } catch (const pqxx::broken_connection&) {
                // Has to happen in this inner handler: by the time the outer ones run, the lease
                // is gone and the connection is back in the pool.
                lease.Discard();
                throw;
            } catch (const pqxx::in_doubt_error&) {
                // This one ends in the last handler below and is not retried, because the commit
                // may have gone through.
                lease.Discard();
                throw;
            }
        } catch (const pqxx::broken_connection& e) {
            // Lost before the commit (the database restarted, a connection was
            // cut): nothing was kept, so it runs again on a new connection.
            if (attempt >= kAttempts) throw StorageError(std::string("PostgreSQL: ") + e.what());
        } catch (const pqxx::statement_completion_unknown& e) {
            // The commit may or may not have happened: running it again could count twice.
            throw StorageError(std::string("PostgreSQL: ") + e.what());
        } catch (const pqxx::transaction_rollback& e) {
            // A deadlock or serialization failure: nothing of it was kept.
            if (attempt >= kAttempts) throw StorageError(std::string("PostgreSQL gave up: ") + e.what());
        } catch (const StorageError&) {
            // Passed on unchanged, so a refusal such as "no player 7" from UpdateStars does not
            // get the PostgreSQL prefix added below.
            throw;
        } catch (const std::exception& e) {
            // What arrives here, such as a broken constraint, would most likely fail the same way
            // again, so it is reported at the first attempt.
            throw StorageError(std::string("PostgreSQL: ") + e.what());
        }
    }
}

// For callbacks that write or that send several statements: either everything in them is kept or
// nothing.
template <class Work>
auto PostgresStorage::Transact(Work&& work) -> decltype(work(std::declval<PreparedTx&>())) {
    return Run<pqxx::work>(std::forward<Work>(work));
}

// With a nontransaction each statement stands alone and nothing can be rolled back. That is enough
// for the callers here, which send one SELECT each; a callback that writes several rows in steps
// belongs in Transact.
template <class Work>
auto PostgresStorage::Read(Work&& work) -> decltype(work(std::declval<PreparedTx&>())) {
    return Run<pqxx::nontransaction>(std::forward<Work>(work));
}

// Takes a player out of the sums at the old country and stars and adds it at the new ones; either
// half can be left out. It does not touch the players table, so the caller has to store the new
// values itself. Example: a rise from 10 to 25 stars within DE gives world {10: -1, 25: +1}, the
// same two changes under DE, and the DE total {+15 stars, 0 players}.
void PostgresStorage::MovePlayer(PreparedTx& tx, bool wasOnBoard, const std::string& country, int32_t stars,
                                 bool onBoard, const std::string& newCountry, int32_t newStars) {
    // Changes per key, merged, then applied in key order: two updates that
    // touch the same rows always lock them in the same order.
    std::map<int32_t, int> world;
    // A player without a country counts in the world histogram only; the two country maps then
    // stay empty.
    std::map<std::pair<std::string, int32_t>, int> byCountry;
    // For each country, the change of the star sum and then the change of the number of players.
    std::map<std::string, std::pair<int64_t, int>> totals;
    if (wasOnBoard) {
        world[stars] -= 1;
        if (!country.empty()) {
            byCountry[{country, stars}] -= 1;
            totals[country].first -= stars;
            totals[country].second -= 1;
        }
    }
    // When only the country changes, this +1 meets the -1 above under the same star count. The sum
    // is 0, and the loop below leaves that world row alone.
    if (onBoard) {
        world[newStars] += 1;
        if (!newCountry.empty()) {
            byCountry[{newCountry, newStars}] += 1;
            totals[newCountry].first += newStars;
            totals[newCountry].second += 1;
        }
    }
    // A row a player leaves exists already; one a player enters may not. (An
    // upsert cannot take a negative count: the row it would insert fails the check.)
    for (const auto& [key, delta] : world) {
        // A row whose count falls to 0 is kept, which changes no sum. Going below 0 would break
        // the table's CHECK and undo the whole transaction.
        if (delta < 0)
            tx.Exec0("UPDATE star_histogram SET players = players + $2 WHERE stars = $1", key, delta);
        else if (delta > 0)
            tx.Exec0(
                "INSERT INTO star_histogram (stars, players) VALUES ($1, $2)"
                " ON CONFLICT (stars) DO UPDATE SET players = star_histogram.players + EXCLUDED.players",
                key, delta);
    }
    // The tables are also taken in one order, world, country, totals, which is as necessary
    // against deadlocks as the order of the keys.
    for (const auto& [key, delta] : byCountry) {
        if (delta < 0)
            tx.Exec0(
                "UPDATE country_star_histogram SET players = players + $3 WHERE country = $1 AND stars = $2",
                key.first, key.second, delta);
        else if (delta > 0)
            tx.Exec0(
                "INSERT INTO country_star_histogram (country, stars, players) VALUES ($1, $2, $3)"
                " ON CONFLICT (country, stars) DO UPDATE SET players = country_star_histogram.players + EXCLUDED.players",
                key.first, key.second, delta);
    }
    for (const auto& [key, delta] : totals) {
        // Stars and players can change apart here. A player leaving with 25 stars gives (-25, -1)
        // and one leaving with none gives (0, -1): both update. A rise of 15 within the country
        // gives (+15, 0) and goes to the upsert, which finds the row and adds to it.
        if (delta.second < 0 || (delta.second == 0 && delta.first < 0))
            tx.Exec0(
                "UPDATE country_totals SET stars = stars + $2, players = players + $3 WHERE country = $1", key,
                delta.first, delta.second);
        else if (delta.first != 0 || delta.second != 0)
            tx.Exec0(
                "INSERT INTO country_totals (country, stars, players) VALUES ($1, $2, $3)"
                " ON CONFLICT (country) DO UPDATE SET stars = country_totals.stars + EXCLUDED.stars,"
                " players = country_totals.players + EXCLUDED.players",
                key, delta.first, delta.second);
    }
}

// --- players and sessions ---

int32_t PostgresStorage::Login(const LoginRecord& login, const NewSession& session) {
    // Player, country move and session commit together, so a login that fails leaves no half-made
    // player or session behind.
    return Transact([&](PreparedTx& tx) {
        // Finds or adds the device's player and locks its row in one step;
        // another server adding the same device at the same moment makes
        // this wait and then update the row it added. The country answered
        // is the one held before this login.
        pqxx::row player = tx.Exec1(
            "INSERT INTO players (device_id, country, skin_id) VALUES ($1, $2, $3)"
            " ON CONFLICT (device_id) DO UPDATE SET skin_id = EXCLUDED.skin_id RETURNING id, country, stars",
            login.deviceId, login.country, login.skinId);
        int32_t id = player[0].as<int32_t>();
        std::string country = player[1].as<std::string>();
        // For a player just added the stored country is already the one from the login, so nothing
        // moves. An empty country in the login keeps the stored one.
        if (!login.country.empty() && login.country != country) {
            // Null stars mean that the player is in none of the sums, so only the row itself needs
            // the new country.
            if (!player[2].is_null()) {
                int32_t stars = player[2].as<int32_t>();
                MovePlayer(tx, true, country, stars, true, login.country, stars);
            }
            tx.Exec0("UPDATE players SET country = $2 WHERE id = $1", id, login.country);
        }
        // The hash is the primary key: a hash already stored makes the insert fail and the whole
        // login with it.
        tx.Exec0("INSERT INTO sessions (token_hash, player_id, secret, expires_at) VALUES ($1, $2, $3, $4)",
                 session.tokenHash, id, session.secret, session.expiresAt);
        return id;
    });
}

std::optional<SessionInfo> PostgresStorage::FindSession(const std::string& tokenHash, int64_t now) {
    return Read([&](PreparedTx& tx) -> std::optional<SessionInfo> {
        // The expiry second itself is too late: a session with expires_at 1000 is found at 999 and
        // not at 1000, which is also when PurgeSessions may delete it.
        pqxx::result r = tx.Exec(
            "SELECT player_id, secret, expires_at FROM sessions WHERE token_hash = $1 AND expires_at > $2", tokenHash,
            now);
        if (r.empty()) return std::nullopt;
        return SessionInfo{r[0][0].as<int32_t>(), r[0][1].as<std::string>(), r[0][2].as<int64_t>()};
    });
}

int PostgresStorage::PurgeSessions(int64_t now) {
    return Transact([&](PreparedTx& tx) {
        return static_cast<int>(tx.Exec("DELETE FROM sessions WHERE expires_at <= $1", now).affected_rows());
    });
}

int PostgresStorage::PurgeCountMarks(int64_t day) {
    return Transact([&](PreparedTx& tx) {
        // Marks of the given day stay, since they still have to stop a second count: day 200
        // removes marks up to day 199.
        return static_cast<int>(tx.Exec("DELETE FROM level_marks WHERE day < $1", day).affected_rows());
    });
}

// --- levels ---

CreateLevelResult PostgresStorage::CreateLevel(const LevelDraft& draft, int64_t now) {
    return Transact([&](PreparedTx& tx) {
        // The author's content is unique: a second upload of it (from this or
        // another server) finds the first. A hidden level uploaded again goes
        // back to moderation.
        pqxx::result added = tx.Exec(
            "INSERT INTO levels (player_id, player_name, content, content_hash, created_at)"
            " VALUES ($1, $2, $3, $4, $5) ON CONFLICT (player_id, content_hash) DO NOTHING RETURNING id",
            draft.playerId, draft.playerName, draft.content, draft.contentHash, now);
        CreateLevelResult result;
        // DO NOTHING returns no row on a conflict, so an empty result means that the author
        // already has this content.
        if (!added.empty()) {
            result = CreateLevelResult{added[0][0].as<int32_t>(), true};
        } else {
            // The right-hand sides see the row as it was before the update, so "NOT deleted" tests
            // the old flag although the same statement clears it. A visible level keeps its
            // approval, and a hidden one comes back unapproved.
            pqxx::row same = tx.Exec1(
                "UPDATE levels SET player_name = $3,"
                " approved = approved AND NOT deleted, recommended = recommended AND NOT deleted, deleted = false"
                " WHERE player_id = $1 AND content_hash = $2 RETURNING id",
                draft.playerId, draft.contentHash, draft.playerName);
            result = CreateLevelResult{same[0].as<int32_t>(), false};
        }
        // The players table holds the name the board shows, so the name of the latest upload is
        // copied there.
        tx.Exec0("UPDATE players SET name = $2 WHERE id = $1", draft.playerId, draft.playerName);
        return result;
    });
}

// Returns a refusal before the first write, so the commit that follows it changes nothing. An
// accepted edit keeps the level's id, counters and rates; only content, name and moderation flags
// change.
EditOutcome PostgresStorage::EditLevel(int32_t levelId, const LevelDraft& draft) {
    return Transact([&](PreparedTx& tx) {
        // FOR UPDATE holds the row until the commit, so the owner and the deleted flag checked
        // here cannot change before the update.
        pqxx::result level =
            tx.Exec("SELECT player_id, deleted FROM levels WHERE id = $1 FOR UPDATE", levelId);
        if (level.empty() || level[0][1].as<bool>()) return EditOutcome::NoSuchLevel;
        if (level[0][0].as<int32_t>() != draft.playerId) return EditOutcome::NotOwner;
        // Hidden levels are included, because the unique index on author and hash covers them too.
        // Leaving out the level itself lets an edit with unchanged content through, and that also
        // goes back to moderation.
        pqxx::result other = tx.Exec(
            "SELECT 1 FROM levels WHERE player_id = $1 AND content_hash = $2 AND id <> $3", draft.playerId,
            draft.contentHash, levelId);
        if (!other.empty()) return EditOutcome::DuplicateContent;
        tx.Exec0(
            "UPDATE levels SET content = $2, content_hash = $3, player_name = $4, approved = false, recommended = false"
            " WHERE id = $1",
            levelId, draft.content, draft.contentHash, draft.playerName);
        tx.Exec0("UPDATE players SET name = $2 WHERE id = $1", draft.playerId, draft.playerName);
        return EditOutcome::Edited;
    });
}

// The row and its content stay, which is why CreateLevel can bring the level back when the same
// content is uploaded again. A second delete answers NoSuchLevel, as does one from another player
// once the level is hidden.
DeleteOutcome PostgresStorage::DeleteLevel(int32_t levelId, int32_t playerId) {
    return Transact([&](PreparedTx& tx) {
        pqxx::result level =
            tx.Exec("SELECT player_id, deleted FROM levels WHERE id = $1 FOR UPDATE", levelId);
        if (level.empty() || level[0][1].as<bool>()) return DeleteOutcome::NoSuchLevel;
        if (level[0][0].as<int32_t>() != playerId) return DeleteOutcome::NotOwner;
        tx.Exec0("UPDATE levels SET deleted = true, recommended = false WHERE id = $1", levelId);
        return DeleteOutcome::Deleted;
    });
}

// Hidden and unapproved levels are returned as well, so the caller has to look at the flags before
// showing one.
std::optional<LevelRecord> PostgresStorage::FindLevel(int32_t levelId) {
    return Read([&](PreparedTx& tx) -> std::optional<LevelRecord> {
        pqxx::result r = tx.Exec(std::string("SELECT ") + kLevelColumns + " FROM levels WHERE id = $1", levelId);
        if (r.empty()) return std::nullopt;
        return ReadLevel(r[0]);
    });
}

std::vector<LevelRecord> PostgresStorage::ListLevels(const LevelQuery& query) {
    int limit = ClampLimit(query.limit);
    std::string excludes = IntArray(query.excludes);
    ListOrder order = OrderOf(query.order);
    // Ends inside the WHERE clause, so that the random ranges can be appended with AND. $1 is the
    // list of excluded ids and $2 the limit in each query built from it.
    std::string base = std::string("SELECT ") + kListedColumns +
                       " FROM levels WHERE approved AND NOT deleted AND NOT (id = ANY($1::integer[]))" + order.filter;
    return Transact([&](PreparedTx& tx) {
        if (query.order != LevelOrder::Random)
            return ReadLevels(tx.Exec(base + " ORDER BY " + order.order + " LIMIT $2", excludes, limit));
        // From the random point to the end of the key, then from its start.
        double start = std::clamp(query.randomStart, 0.0, 1.0);
        auto levels = ReadLevels(
            tx.Exec(base + " AND random_key >= $3 ORDER BY random_key LIMIT $2", excludes, limit, start));
        // With a limit of 30 and 12 levels from the random point on, the second query asks for the
        // other 18. The ranges ">= start" and "< start" do not overlap, so no level comes twice.
        if (static_cast<int>(levels.size()) < limit) {
            auto wrapped = ReadLevels(tx.Exec(base + " AND random_key < $3 ORDER BY random_key LIMIT $2",
                                                     excludes, limit - static_cast<int>(levels.size()), start));
            levels.insert(levels.end(), wrapped.begin(), wrapped.end());
        }
        return levels;
    });
}

// Unlike ListLevels this reads the full content of each level, up to 1000 of them.
std::vector<LevelRecord> PostgresStorage::ListPlayerLevels(int32_t playerId, int limit) {
    return Read([&](PreparedTx& tx) {
        return ReadLevels(tx.Exec(std::string("SELECT ") + kLevelColumns +
                                             " FROM levels WHERE player_id = $1 AND NOT deleted"
                                             " ORDER BY id DESC LIMIT $2",
                                         playerId, ClampLimit(limit)));
    });
}

std::vector<LevelRecord> PostgresStorage::ListReviewLevels(int limit) {
    // The smallest id comes first: ids are handed out in rising order, so this puts the
    // longest-waiting uploads at the front. An edited level keeps its id and so returns to its old
    // place.
    return Read([&](PreparedTx& tx) {
        return ReadLevels(tx.Exec(std::string("SELECT ") + kLevelColumns +
                                             " FROM levels WHERE NOT approved AND NOT deleted"
                                             " ORDER BY id LIMIT $1",
                                         ClampLimit(limit)));
    });
}

// First the level is looked up, then the mark is set, and only a new mark leads on to the counter.
// The caller decides what a day is; the number is only compared for equality here.
CountOutcome PostgresStorage::Count(int32_t levelId, CountKind kind, const std::string& addressKey, int64_t day) {
    CountTarget target = TargetOf(kind);
    return Transact([&](PreparedTx& tx) {
        // Also keeps the mark's foreign key from failing on an unknown level. Approval is not
        // required, so a level still waiting for moderation can be counted.
        if (tx.Exec("SELECT 1 FROM levels WHERE id = $1 AND NOT deleted", levelId).empty())
            return CountOutcome::NoSuchLevel;
        // The mark and the counter commit together; a second request of the
        // same address and day waits on the mark's key and then finds it.
        auto marked = tx.Exec(
            "INSERT INTO level_marks (level_id, address_key, day, kind_group) VALUES ($1, $2, $3, $4)"
            " ON CONFLICT DO NOTHING",
            levelId, addressKey, day, target.group);
        // DO NOTHING inserted no row, so this address already used its count for this group today.
        // A like after a dislike ends here, and the earlier dislike stays.
        if (marked.affected_rows() == 0) return CountOutcome::AlreadyCounted;
        // The addition is done in SQL on the current row, so simultaneous requests from different
        // addresses add up instead of overwriting each other.
        tx.Exec0(std::string("UPDATE levels SET ") + target.update + " WHERE id = $1", levelId);
        // A second statement, because within one UPDATE the rates would still be computed from the
        // old counters. Example: a win on a level with 4 plays and 2 wins makes 3 wins, and the
        // rate becomes 4 / 6, about 0.67.
        tx.Exec0(std::string("UPDATE levels SET win_rate = ") + kWinRate + ", like_rate = " + kLikeRate +
                            " WHERE id = $1",
                        levelId);
        return CountOutcome::Counted;
    });
}

// --- moderation ---

bool PostgresStorage::Review(int32_t levelId, bool approved, bool deleted) {
    // Sets both flags to the given values whatever they were, so this can also bring back a hidden
    // level. A matching row counts as affected even when its values stay the same, so false means
    // only that the id is unknown.
    return Transact([&](PreparedTx& tx) {
        // Only a listed level stays recommended.
        return tx.Exec(
                     "UPDATE levels SET approved = $2, deleted = $3, recommended = recommended AND $2 AND NOT $3"
                     " WHERE id = $1",
                     levelId, approved, deleted)
                   .affected_rows() > 0;
    });
}

bool PostgresStorage::SetRecommended(int32_t levelId, bool recommended) {
    return Transact([&](PreparedTx& tx) {
        // The flag is set without looking at approval; ListLevels still shows only approved levels
        // that are not hidden.
        return tx.Exec("UPDATE levels SET recommended = $2 WHERE id = $1", levelId, recommended)
                   .affected_rows() > 0;
    });
}

int PostgresStorage::CancelAllRecommended() {
    return Transact([&](PreparedTx& tx) {
        // The WHERE makes the result the number of levels that were recommended, not the number of
        // all levels.
        return static_cast<int>(tx.Exec("UPDATE levels SET recommended = false WHERE recommended").affected_rows());
    });
}

int PostgresStorage::RecomputeWinRates() {
    return Transact([&](PreparedTx& tx) {
        // Has no WHERE, so it rewrites and locks each level, hidden ones too, and the result is
        // the number of levels in the table.
        return static_cast<int>(tx.Exec(std::string("UPDATE levels SET win_rate = ") + kWinRate).affected_rows());
    });
}

int PostgresStorage::RecomputeLikeRates() {
    return Transact([&](PreparedTx& tx) {
        return static_cast<int>(tx.Exec(std::string("UPDATE levels SET like_rate = ") + kLikeRate).affected_rows());
    });
}

// --- star board ---

StarUpdate PostgresStorage::UpdateStars(int32_t playerId, int32_t stars, const std::string& country) {
    return Transact([&](PreparedTx& tx) {
        // The player's row lock orders every update of this player, from
        // whichever server; the histogram rows are then changed in key order.
        pqxx::result r = tx.Exec("SELECT stars, country FROM players WHERE id = $1 FOR UPDATE", playerId);
        // The exception ends the transaction, and Run passes it on without another attempt.
        if (r.empty()) throw StorageError("no player " + std::to_string(playerId));
        bool wasOnBoard = !r[0][0].is_null();
        int32_t oldStars = wasOnBoard ? r[0][0].as<int32_t>() : 0;
        std::string oldCountry = r[0][1].as<std::string>();
        std::string newCountry = country.empty() ? oldCountry : country;
        // Holding 40 and reported 35, a player stays at 40. A first report is compared with 0, so
        // a negative count is stored as 0.
        int32_t newStars = std::max(wasOnBoard ? oldStars : 0, stars);
        // A first report counts as raised even with 0 stars, because it puts the player on the
        // board.
        bool raised = !wasOnBoard || newStars > oldStars;
        // A changed country moves the player even when the stars stay the same; then raised is
        // false although rows were written.
        if (raised || newCountry != oldCountry) {
            MovePlayer(tx, wasOnBoard, oldCountry, oldStars, true, newCountry, newStars);
            tx.Exec0("UPDATE players SET stars = $2, country = $3 WHERE id = $1", playerId, newStars,
                            newCountry);
        }
        return StarUpdate{newStars, raised};
    });
}

std::vector<BoardRow> PostgresStorage::TopPlayers(const std::string& country, int count) {
    return Read([&](PreparedTx& tx) {
        // The best rows of one snapshot: their competition ranks follow from
        // the order alone (nobody is above the first).
        pqxx::result r = country.empty()
                             ? tx.Exec(std::string("SELECT ") + kBoardColumns +
                                           " FROM players p WHERE p.stars IS NOT NULL ORDER BY p.stars DESC, p.id LIMIT $1",
                                       ClampLimit(count))
                             : tx.Exec(std::string("SELECT ") + kBoardColumns +
                                           " FROM players p WHERE p.stars IS NOT NULL AND p.country = $2"
                                           " ORDER BY p.stars DESC, p.id LIMIT $1",
                                       ClampLimit(count), country);
        std::vector<BoardRow> rows;
        for (const auto& row : r) {
            rows.push_back(ReadBoardRow(row, false));
            size_t i = rows.size() - 1;
            // Equal stars take over the rank of the row before, others get their position: 50, 40,
            // 40, 30 become ranks 1, 2, 2, 4. This relies on the rows being sorted by stars.
            rows[i].rank = i > 0 && rows[i].stars == rows[i - 1].stars ? rows[i - 1].rank : static_cast<int32_t>(i + 1);
        }
        return rows;
    });
}

// The rank is one plus the players in histogram rows with more stars. With one player at 50 and
// two at 40, a player at 30 gets 1 + 3 = 4, as in TopPlayers. For the leader the sum is null,
// which COALESCE turns into 0.
std::optional<BoardRow> PostgresStorage::PlayerRow(int32_t playerId, const std::string& country) {
    return Read([&](PreparedTx& tx) -> std::optional<BoardRow> {
        pqxx::result r;
        if (country.empty()) {
            r = tx.Exec(std::string("SELECT ") + kBoardColumns +
                                   ", 1 + COALESCE((SELECT sum(h.players) FROM star_histogram h WHERE h.stars > p.stars),"
                                   " 0)::integer FROM players p WHERE p.id = $1 AND p.stars IS NOT NULL",
                               playerId);
        } else {
            // Asking for another country's board gives no row, since the player's stored country
            // has to match.
            r = tx.Exec(std::string("SELECT ") + kBoardColumns +
                                   ", 1 + COALESCE((SELECT sum(h.players) FROM country_star_histogram h"
                                   " WHERE h.country = p.country AND h.stars > p.stars), 0)::integer"
                                   " FROM players p WHERE p.id = $1 AND p.stars IS NOT NULL AND p.country = $2",
                               playerId, country);
        }
        if (r.empty()) return std::nullopt;
        return ReadBoardRow(r[0], true);
    });
}

std::vector<CountryRow> PostgresStorage::TopCountries(int count) {
    return Read([&](PreparedTx& tx) {
        // A row per country, a few hundred at most: their ranks are counted.
        pqxx::result r = tx.Exec(
            "SELECT t.country, t.stars, 1 + (SELECT count(*) FROM country_totals o WHERE o.players > 0"
            " AND o.stars > t.stars)::integer FROM country_totals t WHERE t.players > 0"
            " ORDER BY t.stars DESC, t.country LIMIT $1",
            ClampLimit(count));
        std::vector<CountryRow> rows;
        for (const auto& row : r) rows.push_back(CountryRow{row[0].as<std::string>(), row[1].as<int64_t>(), row[2].as<int32_t>()});
        return rows;
    });
}

std::optional<CountryRow> PostgresStorage::CountryRank(const std::string& country) {
    return Read([&](PreparedTx& tx) -> std::optional<CountryRow> {
        // Uses the same rank expression as TopCountries, so both give a country the same rank. An
        // unknown country or one without players gives nothing.
        pqxx::result r = tx.Exec(
            "SELECT t.country, t.stars, 1 + (SELECT count(*) FROM country_totals o WHERE o.players > 0"
            " AND o.stars > t.stars)::integer FROM country_totals t WHERE t.players > 0 AND t.country = $1",
            country);
        if (r.empty()) return std::nullopt;
        return CountryRow{r[0][0].as<std::string>(), r[0][1].as<int64_t>(), r[0][2].as<int32_t>()};
    });
}

// Does not ask for reported stars, unlike the board queries: a player who never reported any is
// found too, with 0 stars. The rank stays 0, as no query computes it here.
std::optional<BoardRow> PostgresStorage::FindPlayer(int32_t playerId) {
    return Read([&](PreparedTx& tx) -> std::optional<BoardRow> {
        pqxx::result r =
            tx.Exec(std::string("SELECT ") + kBoardColumns + " FROM players p WHERE p.id = $1", playerId);
        if (r.empty()) return std::nullopt;
        return ReadBoardRow(r[0], false);
    });
}
