// The SQLite backend in the storage contract: a file in a folder of its own.
#include "server/StorageFixture.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace {

class SqliteTestDatabase : public TestDatabase {
public:
    SqliteTestDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorpane-db-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        dir_ = pattern;
    }
    ~SqliteTestDatabase() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Url() const override { return "sqlite:" + (dir_ / "vorpane.db").string(); }

private:
    std::filesystem::path dir_;
};

}  // namespace

std::unique_ptr<TestDatabase> MakeSqliteTestDatabase() {
    return std::make_unique<SqliteTestDatabase>();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, StorageContract,
                         ::testing::Values(StorageBackend{"sqlite", [] { return MakeSqliteTestDatabase(); }}),
                         StorageBackendName);
