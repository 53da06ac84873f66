#pragma once
#include "storage/Storage.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SqliteCheckpointer;
class SqliteConnection;

// The default backend: one SQLite file in WAL mode. Each worker thread borrows
// a connection of a small pool (opened when first needed, kept for reuse), so
// readers run side by side; writers queue on SQLite's own lock with a busy
// time-out. Checkpoints run on a thread of their own.
class SqliteStorage : public Storage {
public:
    // Opens or creates the file and applies the migrations it lacks.
    explicit SqliteStorage(std::string path, int maxConnections = 64);
    ~SqliteStorage() override;

    // The highest migration applied.
    int SchemaVersion();

    int32_t Login(const LoginRecord& login, const NewSession& session) override;
    std::optional<SessionInfo> FindSession(const std::string& tokenHash, int64_t now) override;
    int PurgeSessions(int64_t now) override;
    int PurgeCountMarks(int64_t day) override;

    CreateLevelResult CreateLevel(const LevelDraft& draft, int64_t now) override;
    EditOutcome EditLevel(int32_t levelId, const LevelDraft& draft) override;
    DeleteOutcome DeleteLevel(int32_t levelId, int32_t playerId) override;
    std::optional<LevelRecord> FindLevel(int32_t levelId) override;
    std::vector<LevelRecord> ListLevels(const LevelQuery& query) override;
    std::vector<LevelRecord> ListPlayerLevels(int32_t playerId, int limit) override;
    std::vector<LevelRecord> ListReviewLevels(int limit) override;
    CountOutcome Count(int32_t levelId, CountKind kind, const std::string& addressKey, int64_t day) override;

    bool Review(int32_t levelId, bool approved, bool deleted) override;
    bool SetRecommended(int32_t levelId, bool recommended) override;
    int CancelAllRecommended() override;
    int RecomputeWinRates() override;
    int RecomputeLikeRates() override;

    StarUpdate UpdateStars(int32_t playerId, int32_t stars, const std::string& country) override;
    std::vector<BoardRow> TopPlayers(const std::string& country, int count) override;
    std::optional<BoardRow> PlayerRow(int32_t playerId, const std::string& country) override;
    std::vector<CountryRow> TopCountries(int count) override;
    std::optional<CountryRow> CountryRank(const std::string& country) override;
    std::optional<BoardRow> FindPlayer(int32_t playerId) override;

private:
    class Lease;
    std::unique_ptr<SqliteConnection> Borrow();
    void GiveBack(std::unique_ptr<SqliteConnection> connection);
    void Migrate(SqliteConnection& connection);

    std::string path_;
    int maxConnections_;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
    std::mutex mutex_;
    std::mutex writers_;  // one write transaction of this process at a time
    std::condition_variable returned_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
    int open_ = 0;
};
