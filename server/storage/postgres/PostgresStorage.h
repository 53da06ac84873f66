#pragma once
#include "storage/postgres/PostgresPool.h"
#include "storage/postgres/PreparedTx.h"
#include "storage/Storage.h"

#include <string>


// The storage in a PostgreSQL database that several server processes share:
// nothing that must agree between them is kept in the process. Rows that one
// operation changes together are locked in one fixed order (the player, then
// the histogram rows by key), so concurrent star updates from any number of
// processes neither lose a count nor deadlock; ranks read one snapshot of the
// histogram.
class PostgresStorage : public Storage {
public:
    // `url` in libpq's URL ("postgresql://...") or keyword ("host=... dbname=...")
    // form. Connects, applies the migrations and throws StorageError when the
    // database cannot be reached. At most `maxConnections` connections are open.
    explicit PostgresStorage(const std::string& url, int maxConnections = 64);
    ~PostgresStorage() override;

    // An address this backend opens: a postgresql:// or postgres:// URL, or
    // libpq's keyword form.
    static bool Accepts(const std::string& url);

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

    // Open connections, for the server's counters.
    int OpenConnections() const { return pool_.OpenCount(); }

private:
    // Runs `work` in one transaction, again from the start when the database
    // chose it to give way (a deadlock or a serialization failure), a few
    // times at most. Database failures come out as StorageError.
    template <class Work>
    auto Transact(Work&& work) -> decltype(work(std::declval<PreparedTx&>()));
    // One statement that only reads, without BEGIN and COMMIT around it: a
    // single statement sees one snapshot anyway.
    template <class Work>
    auto Read(Work&& work) -> decltype(work(std::declval<PreparedTx&>()));
    template <class Tx, class Work>
    auto Run(Work&& work) -> decltype(work(std::declval<PreparedTx&>()));

    // Moves a player in the histograms: out of (country, stars) when `wasOnBoard`,
    // into (newCountry, newStars) when `onBoard`.
    static void MovePlayer(PreparedTx& tx, bool wasOnBoard, const std::string& country, int32_t stars,
                           bool onBoard, const std::string& newCountry, int32_t newStars);

    PostgresPool pool_;
};
