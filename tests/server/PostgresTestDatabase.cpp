// The PostgreSQL backend in the storage contract and the end-to-end suite: a
// database of its own in the process's cluster (support/PostgresCluster),
// dropped after the test.
#include "server/EndToEndFixture.h"
#include "server/StorageFixture.h"
#include "support/PostgresCluster.h"

namespace {

class PostgresTestDatabase : public TestDatabase {
public:
    explicit PostgresTestDatabase(PostgresCluster& cluster) : cluster_(cluster), url_(cluster.CreateDatabase()) {}
    ~PostgresTestDatabase() override {
        try {
            cluster_.DropDatabase(url_);
        } catch (const std::exception&) {
            // The cluster goes with the process anyway.
        }
    }
    std::string Url() const override { return url_; }

private:
    PostgresCluster& cluster_;
    std::string url_;
};

}  // namespace

std::unique_ptr<TestDatabase> MakePostgresTestDatabase() {
    PostgresCluster* cluster = PostgresCluster::Shared();
    if (!cluster) return nullptr;
    return std::make_unique<PostgresTestDatabase>(*cluster);
}

std::string PostgresSkipReason() { return "PostgreSQL could not be started: " + PostgresCluster::StartFailure(); }

StorageBackend PostgresBackend() {
    return StorageBackend{"postgres", [] { return MakePostgresTestDatabase(); }, [] { return PostgresSkipReason(); }};
}

INSTANTIATE_TEST_SUITE_P(Postgres, StorageContract, ::testing::Values(PostgresBackend()), StorageBackendName);
INSTANTIATE_TEST_SUITE_P(Postgres, EndToEnd, ::testing::Values(PostgresBackend()), StorageBackendName);
