/*
 * Stores players, sessions, levels and star boards in one SQLite file. An operation borrows a
 * pooled connection through a Lease, runs its prepared statements and hands the connection back
 * when it returns; writers also queue on writers_, taken after the lease. Board totals are kept
 * ready in star_histogram and country_stars, so a change to a ranked player's stars or country has
 * to go through OnBoards in the same transaction as the player row. Level rows carry moderation
 * flags and precomputed rates that the public lists filter and sort on. The constructor starts the
 * checkpointer, then migrates the schema before other calls can run.
 */
#include "storage/sqlite/SqliteStorage.h"

#include "storage/sqlite/SqliteCheckpointer.h"
#include "storage/sqlite/SqliteConnection.h"
#include "storage/sqlite/SqliteMigrations.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <string>

// A connection borrowed for one operation, given back when it ends.
class SqliteStorage::Lease {
public:
    // May block in Borrow until another lease ends. Hold one lease per thread: with the pool used
    // up, a thread waiting for a second one would keep its first from the others. If Borrow
    // throws, the destructor does not run, so nothing is given back.
    explicit Lease(SqliteStorage& storage) : storage_(storage), connection_(storage.Borrow()) {}
    // Locals declared after the lease, such as statements, transactions and the writers_ guard,
    // are destroyed before it, so the connection goes back to the pool with its work ended.
    ~Lease() { storage_.GiveBack(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SqliteConnection& operator*() { return *connection_; }
    SqliteConnection* operator->() { return connection_.get(); }

private:
    SqliteStorage& storage_;
    std::unique_ptr<SqliteConnection> connection_;
};

namespace {

using Write = SqliteTransaction;

// The column order is a contract with ReadLevel, which reads by position 0 to 11. A column added
// or moved here must change in LISTED_COLUMNS and ReadLevel too; the empty text in LISTED_COLUMNS
// holds position 3, where the content would be.
#define LEVEL_COLUMNS \
    "id, player_id, player_name, (SELECT content FROM level_contents WHERE level_id = levels.id), like_count, " \
    "challenge_count, win_count, created_at, deleted, approved, recommended, content_hash"
// The same for the public lists, without the content.
#define LISTED_COLUMNS \
    "id, player_id, player_name, '', like_count, challenge_count, win_count, created_at, deleted, approved, " \
    "recommended, content_hash"
// The approved and deleted tests repeat the WHERE of the partial indexes word for word, which lets
// SQLite use those indexes. Parameter ?1 is taken by the excluded ids, so a query built on this
// numbers its own parameters from ?2.
#define LISTED "approved = 1 AND deleted = 0 AND id NOT IN (SELECT value FROM json_each(?1))"

// Works on the row the statement stands on, so Step must have returned true first. SQLite integers
// are 64 bits wide; ids and counts are narrowed to 32, while the creation time keeps its full
// width.
LevelRecord ReadLevel(const SqliteStatement& s) {
    LevelRecord level;
    level.id = static_cast<int32_t>(s.Int(0));
    level.playerId = static_cast<int32_t>(s.Int(1));
    level.playerName = s.Text(2);
    level.content = s.Text(3);
    level.likeCount = static_cast<int32_t>(s.Int(4));
    level.challengeCount = static_cast<int32_t>(s.Int(5));
    level.winCount = static_cast<int32_t>(s.Int(6));
    level.createdAt = s.Int(7);
    level.deleted = s.Int(8) != 0;
    level.approved = s.Int(9) != 0;
    level.recommended = s.Int(10) != 0;
    level.contentHash = s.Text(11);
    return level;
}

// Steps the statement to its end; the caller binds all parameters beforehand.
std::vector<LevelRecord> ReadLevels(SqliteStatement& s) {
    std::vector<LevelRecord> levels;
    while (s.Step()) levels.push_back(ReadLevel(s));
    return levels;
}

// The ids as a JSON array, for json_each: integers written by us only.
std::string IdArray(const std::vector<int32_t>& ids) {
    // Ids 3 and 7 give "[3,7]". No ids give "[]", for which json_each yields no rows, so NOT IN
    // holds for every level and nothing is excluded.
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(ids[i]);
    }
    return text + "]";
}

// Draws from 0 up to but not including 1. The key is stored once, when a level is created, and the
// Random order walks the index over it. An engine per thread needs no lock.
double RandomKey() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

// Expects id, facebook_id, name, stars, country, skin_id in that order, as TopPlayers, PlayerRow
// and FindPlayer select them. The rank is not a column: callers that need it fill it in
// afterwards.
BoardRow ReadPlayer(const SqliteStatement& s) {
    BoardRow row;
    row.playerId = static_cast<int32_t>(s.Int(0));
    row.facebookId = s.Text(1);
    row.name = s.Text(2);
    row.stars = static_cast<int32_t>(s.Int(3));
    row.country = s.Text(4);
    row.skinId = static_cast<int32_t>(s.Int(5));
    return row;
}

// Competition ranks down a list sorted by stars, best first.
template <class Row>
void RankSorted(std::vector<Row>& rows) {
    // Equal stars share a rank and the next lower count skips ahead: stars 9, 7, 7, 5 get ranks 1,
    // 2, 2, 4. The list must start at the top of its board, or the ranks would be off by the rows
    // left out.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].rank = (i > 0 && rows[i].stars == rows[i - 1].stars) ? rows[i - 1].rank : static_cast<int32_t>(i + 1);
}

// Uses just the sign of delta and moves the count by one player, so call it once per player with
// +1 or -1.
void AddToHistogram(SqliteConnection& c, const std::string& scope, int64_t stars, int delta) {
    if (delta > 0) {
        c.Prepare("INSERT INTO star_histogram (scope, stars, players) VALUES (?1, ?2, 1) "
                  "ON CONFLICT (scope, stars) DO UPDATE SET players = players + 1")
            .Bind(1, scope)
            .Bind(2, stars)
            .Run();
    } else {
        c.Prepare("UPDATE star_histogram SET players = players - 1 WHERE scope = ?1 AND stars = ?2")
            .Bind(1, scope)
            .Bind(2, stars)
            .Run();
        // Drops the row once its last player has left, so the table holds no more rows than there
        // are star counts in use.
        c.Prepare("DELETE FROM star_histogram WHERE scope = ?1 AND stars = ?2 AND players <= 0")
            .Bind(1, scope)
            .Bind(2, stars)
            .Run();
    }
}

// Moves a player on or off the boards: the world histogram, the country's
// histogram and the country's sum. Called inside a write transaction.
void OnBoards(SqliteConnection& c, int64_t stars, const std::string& country, int delta) {
    // A player counts in the world scope whatever the country; one without a country stops after
    // this and appears in no country total.
    AddToHistogram(c, "", stars, delta);
    if (country.empty()) return;
    AddToHistogram(c, country, stars, delta);
    // The sum moves by stars times delta: taking off a player with 50 stars adds -50 stars and -1
    // player. The caller must therefore pass the stars and country the player was put on with, or
    // the sum drifts away from the player rows.
    c.Prepare("INSERT INTO country_stars (country, stars, players) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (country) DO UPDATE SET stars = stars + ?2, players = players + ?3")
        .Bind(1, country)
        .Bind(2, stars * delta)
        .Bind(3, delta)
        .Run();
    c.Prepare("DELETE FROM country_stars WHERE country = ?1 AND players <= 0").Bind(1, country).Run();
}

// Counts the players with strictly more stars and adds one, which agrees with RankSorted: on a
// board of 9, 7, 7, 5 the player with 5 has three above and ranks 4. The sum reads one row per
// distinct higher star count instead of one per player.
int32_t RankIn(SqliteConnection& c, const std::string& scope, int64_t stars) {
    auto s = c.Prepare("SELECT COALESCE(SUM(players), 0) FROM star_histogram WHERE scope = ?1 AND stars > ?2");
    s.Bind(1, scope).Bind(2, stars);
    s.Step();
    return static_cast<int32_t>(s.Int(0) + 1);
}

}  // namespace

// A limit of zero or less becomes 1; otherwise Borrow could neither open a connection nor find an
// idle one, and the constructor itself would wait forever.
SqliteStorage::SqliteStorage(std::string path, int maxConnections)
    : path_(std::move(path)), maxConnections_(maxConnections > 0 ? maxConnections : 1) {
    // Must exist before the first lease, because Borrow puts its pointer into the connection's
    // commit callback.
    checkpointer_ = std::make_unique<SqliteCheckpointer>(path_);
    Lease c(*this);
    Migrate(*c);
}

// The pool closes before the last checkpoint, so nothing writes during it.
SqliteStorage::~SqliteStorage() {
    idle_.clear();
    checkpointer_.reset();
}

// Prefers an idle connection, the one returned last; opens a new one when none is idle and the
// limit allows it; otherwise waits for GiveBack or for a failed opening to free a slot.
std::unique_ptr<SqliteConnection> SqliteStorage::Borrow() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return connection;
    }
    // The slot is claimed before the lock is released, so opening the file does not hold up other
    // threads and they still cannot go over the limit together.
    ++open_;
    lock.unlock();
    try {
        auto connection = std::make_unique<SqliteConnection>(path_);
        // The callback holds a plain pointer, so the checkpointer has to outlive the connections.
        // The destructor keeps that order for the idle ones; leases must have ended by then.
        connection->OnCommit([c = checkpointer_.get()](int frames) { c->Committed(frames); });
        return connection;
    } catch (...) {
        // Gives the claimed slot back and wakes a waiter, which can then try to open a connection
        // itself. Without this, failed openings would use up the pool for good.
        lock.lock();
        --open_;
        returned_.notify_one();
        throw;
    }
}

// A null pointer means the connection is gone: its slot is freed, so a later Borrow may open a new
// one.
void SqliteStorage::GiveBack(std::unique_ptr<SqliteConnection> connection) {
    std::lock_guard lock(mutex_);
    if (connection)
        idle_.push_back(std::move(connection));
    else
        --open_;
    returned_.notify_one();
}

void SqliteStorage::Migrate(SqliteConnection& c) {
    // Runs ahead of the transaction so that the version query below finds its table even in a new
    // file.
    c.ExecuteScript(
        "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)");
    // One writer migrates; a second process starting at once waits here and
    // then finds the steps applied.
    Write tx(c, Write::Kind::Write, &writers_);
    int64_t have = 0;
    {
        // MAX over an empty table is NULL, which COALESCE turns into 0, so a new file gets all
        // steps. The block ends this statement before the scripts alter the schema.
        auto s = c.Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
        s.Step();
        have = s.Int(0);
    }
    // Relies on the steps being listed in ascending order. With have at 1, step 1 is skipped and
    // step 2 runs. The scripts and their version rows share one transaction, so a version is not
    // recorded without its schema change.
    for (const auto& step : SqliteMigrations()) {
        if (step.version <= have) continue;
        c.ExecuteScript(step.sql);
        c.Prepare("INSERT INTO schema_version (version, applied_at) VALUES (?1, ?2)")
            .Bind(1, step.version)
            .Bind(2, static_cast<int64_t>(std::time(nullptr)))
            .Run();
    }
    tx.Commit();
}

int SqliteStorage::SchemaVersion() {
    Lease c(*this);
    auto s = c->Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    s.Step();
    return static_cast<int>(s.Int(0));
}

// --- players and sessions ---

int32_t SqliteStorage::Login(const LoginRecord& login, const NewSession& session) {
    Lease c(*this);
    Write tx(*c, Write::Kind::Write, &writers_);
    int64_t id = 0;
    bool unchanged = false;
    {
        auto s = c->Prepare("SELECT id, country, stars, on_board, skin_id FROM players WHERE device_id = ?1");
        s.Bind(1, login.deviceId);
        if (s.Step()) {
            id = s.Int(0);
            std::string oldCountry = s.Text(1);
            int64_t stars = s.Int(2);
            bool onBoard = s.Int(3) != 0;
            // Most logins change nothing of the player: no row is written then.
            unchanged = (login.country.empty() || login.country == oldCountry) && s.Int(4) == login.skinId;
            // A ranked player's stars move from the old country's totals to the new one's. The
            // world count drops and rises by one and ends as it was. Players not on the board have
            // no totals to move.
            if (onBoard && !login.country.empty() && login.country != oldCountry) {
                OnBoards(*c, stars, oldCountry, -1);
                OnBoards(*c, stars, login.country, +1);
            }
        }
    }
    // SQLite hands out row ids from 1 in an empty table, so 0 stands for no player with this
    // device id.
    if (id == 0) {
        c->Prepare("INSERT INTO players (device_id, country, skin_id) VALUES (?1, ?2, ?3)")
            .Bind(1, login.deviceId)
            .Bind(2, login.country)
            .Bind(3, login.skinId)
            .Run();
        id = c->LastInsertId();
    } else if (!unchanged) {
        c->Prepare("UPDATE players SET country = CASE WHEN ?1 = '' THEN country ELSE ?1 END, skin_id = ?2 WHERE id = ?3")
            .Bind(1, login.country)
            .Bind(2, login.skinId)
            .Bind(3, id)
            .Run();
    }
    c->Prepare("INSERT INTO sessions (token_hash, player_id, secret, expires_at) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, session.tokenHash)
        .Bind(2, id)
        .Bind(3, session.secret)
        .Bind(4, session.expiresAt)
        .Run();
    tx.Commit();
    return static_cast<int32_t>(id);
}

std::optional<SessionInfo> SqliteStorage::FindSession(const std::string& tokenHash, int64_t now) {
    Lease c(*this);
    // A session is already invalid at the second it expires; PurgeSessions deletes with the
    // opposite test, so a session that can still be found is not purged for the same time.
    auto s = c->Prepare("SELECT player_id, secret, expires_at FROM sessions WHERE token_hash = ?1 AND expires_at > ?2");
    s.Bind(1, tokenHash).Bind(2, now);
    if (!s.Step()) return std::nullopt;
    return SessionInfo{static_cast<int32_t>(s.Int(0)), s.Text(1), s.Int(2)};
}

int SqliteStorage::PurgeSessions(int64_t now) {
    Lease c(*this);
    // One statement is its own transaction, so the mutex alone is enough here. It is taken after
    // the lease, as in the other writers; the reverse order could deadlock, with the mutex holder
    // waiting for a connection and the connection holders waiting for the mutex.
    std::lock_guard queued(writers_);
    c->Prepare("DELETE FROM sessions WHERE expires_at <= ?1").Bind(1, now).Run();
    return static_cast<int>(c->Changes());
}

// Marks of the given day itself stay. Removing a mark leaves the level's counts alone, but the
// same address could then be counted again for that day, so pass a day no later than the oldest
// one still being counted.
int SqliteStorage::PurgeCountMarks(int64_t day) {
    Lease c(*this);
    std::lock_guard queued(writers_);
    c->Prepare("DELETE FROM level_counts WHERE day < ?1").Bind(1, day).Run();
    return static_cast<int>(c->Changes());
}

// --- levels ---

CreateLevelResult SqliteStorage::CreateLevel(const LevelDraft& draft, int64_t now) {
    Lease c(*this);
    Write tx(*c, Write::Kind::Write, &writers_);
    CreateLevelResult result;
    {
        // Deleted levels are looked up too, because the unique key on player and content hash
        // covers them and a plain insert would fail. A match keeps its id, counts and stored
        // content, and created is not set.
        auto s = c->Prepare("SELECT id, deleted FROM levels WHERE player_id = ?1 AND content_hash = ?2");
        s.Bind(1, draft.playerId).Bind(2, draft.contentHash);
        if (s.Step()) {
            result.levelId = static_cast<int32_t>(s.Int(0));
            bool deleted = s.Int(1) != 0;
            // A hidden level uploaded again goes back to moderation.
            c->Prepare(deleted ? "UPDATE levels SET player_name = ?1, deleted = 0, approved = 0, recommended = 0 WHERE id = ?2"
                               : "UPDATE levels SET player_name = ?1 WHERE id = ?2")
                .Bind(1, draft.playerName)
                .Bind(2, result.levelId)
                .Run();
        }
    }
    if (result.levelId == 0) {
        c->Prepare("INSERT INTO levels (player_id, player_name, content_hash, created_at, random_key) "
                   "VALUES (?1, ?2, ?3, ?4, ?5)")
            .Bind(1, draft.playerId)
            .Bind(2, draft.playerName)
            .Bind(3, draft.contentHash)
            .Bind(4, now)
            .Bind(5, RandomKey())
            .Run();
        result.levelId = static_cast<int32_t>(c->LastInsertId());
        // The content lives in a table of its own, keyed by the level's id, so both rows are
        // written in this transaction.
        c->Prepare("INSERT INTO level_contents (level_id, content) VALUES (?1, ?2)")
            .Bind(1, result.levelId)
            .Bind(2, draft.content)
            .Run();
        result.created = true;
    }
    c->Prepare("UPDATE players SET name = ?1 WHERE id = ?2").Bind(1, draft.playerName).Bind(2, draft.playerId).Run();
    tx.Commit();
    return result;
}

// Replaces a level in place: id, counts and creation time stay, while the level loses its approval
// and recommendation and waits for review again, even if the content is the same.
EditOutcome SqliteStorage::EditLevel(int32_t levelId, const LevelDraft& draft) {
    Lease c(*this);
    Write tx(*c, Write::Kind::Write, &writers_);
    {
        auto s = c->Prepare("SELECT player_id, deleted FROM levels WHERE id = ?1");
        s.Bind(1, levelId);
        // Leaving without Commit is harmless here, as nothing has been written yet. A deleted
        // level is reported as missing before the owner is checked.
        if (!s.Step() || s.Int(1) != 0) return EditOutcome::NoSuchLevel;
        if (s.Int(0) != draft.playerId) return EditOutcome::NotOwner;
    }
    {
        // Tests the unique key beforehand, so a clash comes back as an outcome instead of a failed
        // update. The level itself is left out, which allows saving unchanged content; the
        // player's deleted levels still count as duplicates.
        auto s = c->Prepare("SELECT 1 FROM levels WHERE player_id = ?1 AND content_hash = ?2 AND id <> ?3");
        s.Bind(1, draft.playerId).Bind(2, draft.contentHash).Bind(3, levelId);
        if (s.Step()) return EditOutcome::DuplicateContent;
    }
    c->Prepare("UPDATE levels SET content_hash = ?1, player_name = ?2, approved = 0, recommended = 0 WHERE id = ?3")
        .Bind(1, draft.contentHash)
        .Bind(2, draft.playerName)
        .Bind(3, levelId)
        .Run();
    c->Prepare("UPDATE level_contents SET content = ?1 WHERE level_id = ?2").Bind(1, draft.content).Bind(2, levelId).Run();
    c->Prepare("UPDATE players SET name = ?1 WHERE id = ?2").Bind(1, draft.playerName).Bind(2, draft.playerId).Run();
    tx.Commit();
    return EditOutcome::Edited;
}

DeleteOutcome SqliteStorage::DeleteLevel(int32_t levelId, int32_t playerId) {
    Lease c(*this);
    Write tx(*c, Write::Kind::Write, &writers_);
    {
        auto s = c->Prepare("SELECT player_id, deleted FROM levels WHERE id = ?1");
        s.Bind(1, levelId);
        if (!s.Step() || s.Int(1) != 0) return DeleteOutcome::NoSuchLevel;
        if (s.Int(0) != playerId) return DeleteOutcome::NotOwner;
    }
    // The row and its content stay, marked as deleted; CreateLevel revives them if the same player
    // uploads the same content again.
    c->Prepare("UPDATE levels SET deleted = 1, recommended = 0 WHERE id = ?1").Bind(1, levelId).Run();
    tx.Commit();
    return DeleteOutcome::Deleted;
}

// Returns unapproved and deleted levels as well; the flags in the record tell the caller which
// they are.
std::optional<LevelRecord> SqliteStorage::FindLevel(int32_t levelId) {
    Lease c(*this);
    auto s = c->Prepare("SELECT " LEVEL_COLUMNS " FROM levels WHERE id = ?1");
    s.Bind(1, levelId);
    if (!s.Step()) return std::nullopt;
    return ReadLevel(s);
}

std::vector<LevelRecord> SqliteStorage::ListLevels(const LevelQuery& query) {
    // SQLite reads a negative LIMIT as no limit at all, so such a value must not reach the
    // queries.
    if (query.limit <= 0) return {};
    Lease c(*this);
    std::string excludes = IdArray(query.excludes);
    // Binds the two parameters these orders share: ?1 the excluded ids, ?2 the limit. The Random
    // order has a third and binds for itself.
    auto list = [&](const char* sql) {
        auto s = c->Prepare(sql);
        s.Bind(1, excludes).Bind(2, query.limit);
        return ReadLevels(s);
    };
    switch (query.order) {
    case LevelOrder::Recommended:
        return list("SELECT " LISTED_COLUMNS " FROM levels WHERE " LISTED
                    " AND recommended = 1 ORDER BY id DESC LIMIT ?2");
    case LevelOrder::MostLiked:
        return list("SELECT " LISTED_COLUMNS " FROM levels WHERE " LISTED " ORDER BY like_count DESC, id DESC LIMIT ?2");
    case LevelOrder::Newest:
        return list("SELECT " LISTED_COLUMNS " FROM levels WHERE " LISTED " ORDER BY id DESC LIMIT ?2");
    case LevelOrder::Relaxed:
        // The exact reverse of the Hardest order, so both can use the levels_win_rate index, read
        // in opposite directions.
        return list("SELECT " LISTED_COLUMNS " FROM levels WHERE " LISTED " ORDER BY win_rate DESC, id DESC LIMIT ?2");
    case LevelOrder::MostPlayed:
        return list("SELECT " LISTED_COLUMNS " FROM levels WHERE " LISTED
                    " ORDER BY challenge_count DESC, id DESC LIMIT ?2");
    case LevelOrder::Hardest:
        return list("SELECT " LISTED_COLUMNS " FROM levels WHERE " LISTED " ORDER BY win_rate, id LIMIT ?2");
    case LevelOrder::Random: {
        // From the random start up the key's index, then from the bottom up
        // to the start: every listed level can be drawn, none twice.
        SqliteTransaction tx(*c, SqliteTransaction::Kind::Read);
        std::vector<LevelRecord> levels;
        {
            auto s = c->Prepare("SELECT " LISTED_COLUMNS " FROM levels WHERE " LISTED
                                " AND random_key >= ?3 ORDER BY random_key LIMIT ?2");
            s.Bind(1, excludes).Bind(2, query.limit).Bind(3, query.randomStart);
            levels = ReadLevels(s);
        }
        // The second pass asks for just what is missing: with a limit of 10 and 4 levels found
        // above the start, it reads at most 6 from below. The read transaction shows both passes
        // the same state of the table.
        if (static_cast<int>(levels.size()) < query.limit) {
            auto s = c->Prepare("SELECT " LISTED_COLUMNS " FROM levels WHERE " LISTED
                                " AND random_key < ?3 ORDER BY random_key LIMIT ?2");
            s.Bind(1, excludes).Bind(2, query.limit - static_cast<int>(levels.size())).Bind(3, query.randomStart);
            for (auto& level : ReadLevels(s)) levels.push_back(std::move(level));
        }
        tx.Commit();
        return levels;
    }
    }
    return {};
}

// Includes the player's levels still waiting for approval, newest first, with their content.
std::vector<LevelRecord> SqliteStorage::ListPlayerLevels(int32_t playerId, int limit) {
    Lease c(*this);
    auto s = c->Prepare("SELECT " LEVEL_COLUMNS " FROM levels WHERE player_id = ?1 AND deleted = 0 ORDER BY id DESC LIMIT ?2");
    s.Bind(1, playerId).Bind(2, limit);
    return ReadLevels(s);
}

// Oldest first, so the levels that have waited longest by id come up first. The content is
// included.
std::vector<LevelRecord> SqliteStorage::ListReviewLevels(int limit) {
    Lease c(*this);
    auto s = c->Prepare("SELECT " LEVEL_COLUMNS " FROM levels WHERE approved = 0 AND deleted = 0 ORDER BY id LIMIT ?1");
    s.Bind(1, limit);
    return ReadLevels(s);
}

// Counts once per address, level, day and group, with the mark and the new counts in one
// transaction. A first like on a level with no feedback gives a like_rate of (0 + 1 + 1) / (0 + 1
// + 0 + 2), about 0.67; a dislike from the same address that day then returns AlreadyCounted.
CountOutcome SqliteStorage::Count(int32_t levelId, CountKind kind, const std::string& addressKey, int64_t day) {
    // A like and a dislike are one feedback: the second of a day is not counted.
    int group = kind == CountKind::Like || kind == CountKind::Dislike ? 0 : kind == CountKind::Challenge ? 1 : 2;
    Lease c(*this);
    Write tx(*c, Write::Kind::Write, &writers_);
    {
        auto s = c->Prepare("SELECT 1 FROM levels WHERE id = ?1 AND deleted = 0");
        s.Bind(1, levelId);
        if (!s.Step()) return CountOutcome::NoSuchLevel;
    }
    c->Prepare("INSERT INTO level_counts (level_id, kind, address_key, day) VALUES (?1, ?2, ?3, ?4) "
               "ON CONFLICT DO NOTHING")
        .Bind(1, levelId)
        .Bind(2, group)
        .Bind(3, addressKey)
        .Bind(4, day)
        .Run();
    // Zero changed rows means the mark was there before. This has to be read before another
    // statement replaces the number.
    if (c->Changes() == 0) return CountOutcome::AlreadyCounted;
    // The rates are figured from the counts after this one (the right-hand
    // sides read the row as it was).
    c->Prepare("UPDATE levels SET like_count = like_count + ?2, dislike_count = dislike_count + ?3, "
               "challenge_count = challenge_count + ?4, win_count = win_count + ?5, "
               "win_rate = (MIN(win_count + ?5, challenge_count + ?4) + 1.0) / (challenge_count + ?4 + 2.0), "
               "like_rate = (like_count + ?2 + 1.0) / (like_count + ?2 + dislike_count + ?3 + 2.0) WHERE id = ?1")
        .Bind(1, levelId)
        .Bind(2, kind == CountKind::Like ? 1 : 0)
        .Bind(3, kind == CountKind::Dislike ? 1 : 0)
        .Bind(4, kind == CountKind::Challenge ? 1 : 0)
        .Bind(5, kind == CountKind::Win ? 1 : 0)
        .Run();
    tx.Commit();
    return CountOutcome::Counted;
}

// --- moderation ---

bool SqliteStorage::Review(int32_t levelId, bool approved, bool deleted) {
    Lease c(*this);
    std::lock_guard queued(writers_);
    // Taking back approval or deleting also clears the recommendation; an approved, undeleted
    // level keeps the flag it had.
    c->Prepare("UPDATE levels SET approved = ?2, deleted = ?3, "
               "recommended = CASE WHEN ?2 = 1 AND ?3 = 0 THEN recommended ELSE 0 END WHERE id = ?1")
        .Bind(1, levelId)
        .Bind(2, approved ? 1 : 0)
        .Bind(3, deleted ? 1 : 0)
        .Run();
    return c->Changes() > 0;
}

bool SqliteStorage::SetRecommended(int32_t levelId, bool recommended) {
    Lease c(*this);
    std::lock_guard queued(writers_);
    // Sets the flag whatever the level's state, but the recommended list also requires it to be
    // approved and not deleted. SQLite counts matched rows even when the value stays the same, so
    // the result tells whether the id exists.
    c->Prepare("UPDATE levels SET recommended = ?2 WHERE id = ?1").Bind(1, levelId).Bind(2, recommended ? 1 : 0).Run();
    return c->Changes() > 0;
}

int SqliteStorage::CancelAllRecommended() {
    Lease c(*this);
    std::lock_guard queued(writers_);
    c->Prepare("UPDATE levels SET recommended = 0 WHERE recommended = 1").Run();
    return static_cast<int>(c->Changes());
}

// Applies the same formula as Count: 3 wins in 10 challenges give 4 / 12, about 0.33, and no
// challenges give 0.5, the column's default. Wins are capped at the challenges, which keeps the
// rate below 1. A change to the formula belongs in both places.
int SqliteStorage::RecomputeWinRates() {
    Lease c(*this);
    std::lock_guard queued(writers_);
    c->Prepare("UPDATE levels SET win_rate = (MIN(win_count, challenge_count) + 1.0) / (challenge_count + 2.0)").Run();
    return static_cast<int>(c->Changes());
}

// Mirrors the like_rate in Count: 9 likes and 1 dislike give 10 / 12, about 0.83.
int SqliteStorage::RecomputeLikeRates() {
    Lease c(*this);
    std::lock_guard queued(writers_);
    c->Prepare("UPDATE levels SET like_rate = (like_count + 1.0) / (like_count + dislike_count + 2.0)").Run();
    return static_cast<int>(c->Changes());
}

// --- star board ---

StarUpdate SqliteStorage::UpdateStars(int32_t playerId, int32_t stars, const std::string& country) {
    Lease c(*this);
    Write tx(*c, Write::Kind::Write, &writers_);
    int64_t oldStars = 0;
    bool onBoard = false;
    std::string oldCountry;
    {
        auto s = c->Prepare("SELECT stars, on_board, country FROM players WHERE id = ?1");
        s.Bind(1, playerId);
        if (!s.Step()) throw StorageError("no player " + std::to_string(playerId));
        oldStars = s.Int(0);
        onBoard = s.Int(1) != 0;
        oldCountry = s.Text(2);
    }
    // A ranked player with 50 stars who reports 40 stays at 50. For a player not yet on the board
    // the floor is 0, so a negative report enters as 0.
    int64_t newStars = std::max<int64_t>(onBoard ? oldStars : 0, stars);
    const std::string& newCountry = country.empty() ? oldCountry : country;
    // The second value is true for a first entry, even with 0 stars, and for a higher count; a
    // change of country alone leaves it false.
    StarUpdate update{static_cast<int32_t>(newStars), !onBoard || newStars > oldStars};
    if (!onBoard || newStars != oldStars || newCountry != oldCountry) {
        // Takes the old stars out of the old country before adding the new ones to the new
        // country. A player not on the board was not in the totals, so subtracting would make them
        // wrong.
        if (onBoard) OnBoards(*c, oldStars, oldCountry, -1);
        OnBoards(*c, newStars, newCountry, +1);
        c->Prepare("UPDATE players SET stars = ?2, country = ?3, on_board = 1 WHERE id = ?1")
            .Bind(1, playerId)
            .Bind(2, newStars)
            .Bind(3, newCountry)
            .Run();
    }
    tx.Commit();
    return update;
}

std::vector<BoardRow> SqliteStorage::TopPlayers(const std::string& country, int count) {
    if (count <= 0) return {};
    Lease c(*this);
    // The world query tests ?1 as well, so both forms take the same two bindings. They are
    // separate texts so that each can use its own partial index.
    auto s = country.empty()
                 ? c->Prepare("SELECT id, facebook_id, name, stars, country, skin_id FROM players WHERE on_board = 1 "
                              "AND ?1 = '' ORDER BY stars DESC, id LIMIT ?2")
                 : c->Prepare("SELECT id, facebook_id, name, stars, country, skin_id FROM players WHERE on_board = 1 "
                              "AND country = ?1 ORDER BY stars DESC, id LIMIT ?2");
    s.Bind(1, country).Bind(2, count);
    std::vector<BoardRow> rows;
    while (s.Step()) rows.push_back(ReadPlayer(s));
    RankSorted(rows);
    return rows;
}

std::optional<BoardRow> SqliteStorage::PlayerRow(int32_t playerId, const std::string& country) {
    Lease c(*this);
    // Row and rank come from one snapshot; otherwise a star update in between could pair old stars
    // with a newer histogram.
    SqliteTransaction tx(*c, SqliteTransaction::Kind::Read);
    std::optional<BoardRow> row;
    {
        auto s = c->Prepare("SELECT id, facebook_id, name, stars, country, skin_id FROM players WHERE id = ?1 AND on_board = 1");
        s.Bind(1, playerId);
        if (!s.Step()) return std::nullopt;
        row = ReadPlayer(s);
    }
    // A player has no rank on another country's board. With no country given, the rank is the one
    // in the world.
    if (!country.empty() && row->country != country) return std::nullopt;
    row->rank = RankIn(*c, country, row->stars);
    tx.Commit();
    return row;
}

std::vector<CountryRow> SqliteStorage::TopCountries(int count) {
    if (count <= 0) return {};
    Lease c(*this);
    auto s = c->Prepare("SELECT country, stars FROM country_stars ORDER BY stars DESC, country LIMIT ?1");
    s.Bind(1, count);
    std::vector<CountryRow> rows;
    while (s.Step()) rows.push_back(CountryRow{s.Text(0), s.Int(1), 0});
    RankSorted(rows);
    return rows;
}

std::optional<CountryRow> SqliteStorage::CountryRank(const std::string& country) {
    Lease c(*this);
    SqliteTransaction tx(*c, SqliteTransaction::Kind::Read);
    CountryRow row{country, 0, 0};
    {
        auto s = c->Prepare("SELECT stars FROM country_stars WHERE country = ?1");
        s.Bind(1, country);
        if (!s.Step()) return std::nullopt;
        row.stars = s.Int(0);
    }
    // Counting the countries with strictly more stars gives tied countries the same rank, as
    // RankSorted does in TopCountries.
    auto s = c->Prepare("SELECT COUNT(*) FROM country_stars WHERE stars > ?1");
    s.Bind(1, row.stars);
    s.Step();
    row.rank = static_cast<int32_t>(s.Int(0) + 1);
    return row;
}

// Finds players who are not on the board too, and leaves the rank unfilled; PlayerRow is the one
// that works it out.
std::optional<BoardRow> SqliteStorage::FindPlayer(int32_t playerId) {
    Lease c(*this);
    auto s = c->Prepare("SELECT id, facebook_id, name, stars, country, skin_id FROM players WHERE id = ?1");
    s.Bind(1, playerId);
    if (!s.Step()) return std::nullopt;
    return ReadPlayer(s);
}
