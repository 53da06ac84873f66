#pragma once
// What the game server keeps: players, their sessions, player-made levels with
// their counters and moderation state, and the star board. Every operation
// that must change several rows together is one call, done by the backend in
// one transaction, so two backends cannot differ in what is atomic.
//
// Backends are thread-safe: the protocol calls them from the listener's worker
// threads at once. Failures of the database itself throw StorageError; a
// refusal that belongs to the protocol (not the owner, no such level) is a
// result value. Times are whole seconds since the Unix epoch, given by the
// caller, so a test decides what "now" is.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- players and sessions ---

// What a login tells about the player. The device id names the player.
struct LoginRecord {
    std::string deviceId;
    std::string country;
    int32_t skinId = 0;
};

// A new session. Only a hash of the access token is kept, so reading the
// database does not give anyone a usable token; the secret must stay readable
// because every signed request is checked against it.
struct NewSession {
    std::string tokenHash;
    std::string secret;
    int64_t expiresAt = 0;
};

struct SessionInfo {
    int32_t playerId = 0;
    std::string secret;
    int64_t expiresAt = 0;
};

// --- levels ---

struct LevelRecord {
    int32_t id = 0;
    int32_t playerId = 0;
    std::string playerName;
    std::string content;  // left empty by ListLevels: contentHash names it
    std::string contentHash;
    int32_t likeCount = 0;
    int32_t challengeCount = 0;
    int32_t winCount = 0;
    int64_t createdAt = 0;
    bool deleted = false;
    bool approved = false;
    bool recommended = false;
};

// A level as uploaded or edited. `contentHash` (hex SHA-1 of the content)
// makes the same content twice by one author the same level.
struct LevelDraft {
    int32_t playerId = 0;
    std::string playerName;
    std::string content;
    std::string contentHash;
};

// The orders of the public lists; only approved levels that are not deleted
// are listed. Relaxed and Hardest sort by the win rate (wins over plays,
// smoothed so an unplayed level sits in the middle). Random starts at a random
// point of an indexed random key and wraps around.
enum class LevelOrder { Recommended, MostLiked, Newest, Relaxed, MostPlayed, Hardest, Random };

struct LevelQuery {
    LevelOrder order = LevelOrder::Newest;
    int limit = 30;
    std::vector<int32_t> excludes;
    double randomStart = 0.0;  // in [0, 1): where Random begins
};

struct CreateLevelResult {
    int32_t levelId = 0;
    bool created = false;  // false: the author already had this content
};

enum class EditOutcome { Edited, NoSuchLevel, NotOwner, DuplicateContent };
enum class DeleteOutcome { Deleted, NoSuchLevel, NotOwner };

// What a counted request adds to a level: a like or a dislike (feedback), a
// play started, a play won. Each counts once per address, level and day.
enum class CountKind { Like, Dislike, Challenge, Win };
enum class CountOutcome { Counted, AlreadyCounted, NoSuchLevel };

// --- star board ---

struct BoardRow {
    int32_t playerId = 0;
    std::string facebookId;
    std::string name;
    int32_t stars = 0;
    int32_t rank = 0;
    std::string country;
    int32_t skinId = 0;
};

struct CountryRow {
    std::string country;
    int64_t stars = 0;  // the sum of its players' stars
    int32_t rank = 0;
};

// Ranks are competition ranks: one plus the number of rows with strictly more
// stars, so equal counts share a rank. They come from a star histogram kept in
// the same transaction as the star counts, never from counting player rows.
struct StarUpdate {
    int32_t stars = 0;  // the count held after the update
    bool raised = false;
};

class Storage {
public:
    virtual ~Storage() = default;

    // Players and sessions.
    // Finds or creates the player of the device, refreshes country and skin,
    // and adds the session, all at once. Returns the player id.
    virtual int32_t Login(const LoginRecord& login, const NewSession& session) = 0;
    // The session of a token hash, when it exists and expires after `now`.
    virtual std::optional<SessionInfo> FindSession(const std::string& tokenHash, int64_t now) = 0;
    // Drops sessions that expired at or before `now`; returns how many.
    virtual int PurgeSessions(int64_t now) = 0;
    // Drops the count marks of days before `day` (a mark only stops a second
    // count on its own day); returns how many.
    virtual int PurgeCountMarks(int64_t day) = 0;

    // Levels.
    // Adds a level waiting for moderation, or hands back the author's level
    // with the same content hash (its name refreshed, nothing else changed).
    virtual CreateLevelResult CreateLevel(const LevelDraft& draft, int64_t now) = 0;
    // Replaces the content of the author's own level and sends it back to
    // moderation (not approved, not recommended). Refused on a level that is
    // missing, deleted, another author's, or when the author has another level
    // with this content.
    virtual EditOutcome EditLevel(int32_t levelId, const LevelDraft& draft) = 0;
    // Hides the author's own level (kept in the database, never listed).
    virtual DeleteOutcome DeleteLevel(int32_t levelId, int32_t playerId) = 0;
    virtual std::optional<LevelRecord> FindLevel(int32_t levelId) = 0;
    // At most query.limit levels, never one of query.excludes. Their content
    // is left out (a list is read far more often than a level changes, and the
    // caller keeps each content by its hash); FindLevel reads it.
    virtual std::vector<LevelRecord> ListLevels(const LevelQuery& query) = 0;
    // The author's levels that are not deleted, whatever their moderation, newest first.
    virtual std::vector<LevelRecord> ListPlayerLevels(int32_t playerId, int limit) = 0;
    // Levels waiting for moderation (not approved, not deleted), oldest first.
    virtual std::vector<LevelRecord> ListReviewLevels(int limit) = 0;
    // Counts once per (address key, level, day, kind group): a like and a
    // dislike of the same day are one feedback. The counter and the mark that
    // it was counted change together.
    virtual CountOutcome Count(int32_t levelId, CountKind kind, const std::string& addressKey, int64_t day) = 0;

    // Moderation. Each returns false when the level does not exist.
    virtual bool Review(int32_t levelId, bool approved, bool deleted) = 0;
    virtual bool SetRecommended(int32_t levelId, bool recommended) = 0;
    virtual int CancelAllRecommended() = 0;
    // Recompute the stored rates from the counters (after repairs by hand).
    virtual int RecomputeWinRates() = 0;
    virtual int RecomputeLikeRates() = 0;

    // Star board.
    // Raises the player's stars to `stars` (never lowers them), sets the
    // country when it is not empty and moves the player in the histograms,
    // in one transaction. The caller has checked the upper limit.
    // Throws StorageError when the player does not exist.
    virtual StarUpdate UpdateStars(int32_t playerId, int32_t stars, const std::string& country) = 0;
    // The best `count` players of the world (country empty) or of one country.
    virtual std::vector<BoardRow> TopPlayers(const std::string& country, int count) = 0;
    // The player's own row in the world board (country empty) or in the given
    // country's board; nothing when the player has no stars reported or is of
    // another country.
    virtual std::optional<BoardRow> PlayerRow(int32_t playerId, const std::string& country) = 0;
    // The best `count` countries by the sum of their players' stars.
    virtual std::vector<CountryRow> TopCountries(int count) = 0;
    virtual std::optional<CountryRow> CountryRank(const std::string& country) = 0;
    // A player's stored country and name, for the rows of their own board.
    virtual std::optional<BoardRow> FindPlayer(int32_t playerId) = 0;
};

// Opens a backend by address: "sqlite:PATH" (the file is created when
// missing) or "postgresql://..." / "postgres://...". Migrations are applied
// before it returns. Throws StorageError for an unknown scheme or a database
// that cannot be opened.
// At most `connections` database connections are open at once: the server
// passes the number of its worker threads.
std::unique_ptr<Storage> OpenStorage(const std::string& url, int connections = 64);
