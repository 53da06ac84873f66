// The SQLite backend in the storage contract (a file in a folder of its own),
// and its upgrade from an earlier schema.
#include "server/StorageFixture.h"
#include "storage/sqlite/SqliteConnection.h"
#include "storage/sqlite/SqliteMigrations.h"
#include "storage/sqlite/SqliteStorage.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace {

// Each database gets a folder rather than just a file name, since SQLite can put journal files
// next to the database; removing the folder takes them along.
class SqliteTestDatabase : public TestDatabase {
public:
    SqliteTestDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorpane-db-XXXXXX").string();
        // Throws because a constructor has no other way to report failure, and an object without
        // its folder would be of no use.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        dir_ = pattern;
    }
    ~SqliteTestDatabase() override {
        // The error_code overload keeps remove_all from throwing out of the destructor; a folder
        // that cannot be removed is left behind.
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

// Runs every StorageContract test against this backend. The factory makes a new database each time
// it is called.
INSTANTIATE_TEST_SUITE_P(Sqlite, StorageContract,
                         ::testing::Values(StorageBackend{"sqlite", [] { return MakeSqliteTestDatabase(); }}),
                         StorageBackendName);

// A database made before a level's content moved to a table of its own keeps
// every level whole, and its levels can still be listed, edited and read.
TEST(SqliteStorageUpgrade, LevelsOfAnEarlierSchemaKeepTheirContent) {
    auto db = MakeSqliteTestDatabase();
    // SqliteConnection takes a bare path, so the URL's scheme is cut off.
    std::string path = db->Url().substr(std::string("sqlite:").size());
    {
        // The block closes this connection before SqliteStorage opens the same file.
        SqliteConnection c(path);
        c.ExecuteScript("CREATE TABLE schema_version (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)");
        // Only the first migration is run and recorded as version 1, so opening the storage has
        // the later ones still to apply.
        c.ExecuteScript(SqliteMigrations()[0].sql);
        c.ExecuteScript(
            "INSERT INTO schema_version VALUES (1, 0);"
            "INSERT INTO players (id, device_id) VALUES (7, 'device');"
            "INSERT INTO levels (id, player_id, player_name, content, content_hash, created_at, approved, random_key)"
            " VALUES (3, 7, 'Ana', '{\"kept\":true}', 'h3', 100, 1, 0.5);");
    }
    SqliteStorage storage(path);
    EXPECT_GE(storage.SchemaVersion(), 2);
    auto level = storage.FindLevel(3);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->content, "{\"kept\":true}");
    EXPECT_EQ(level->contentHash, "h3");
    auto listed = storage.ListLevels(LevelQuery{LevelOrder::Newest, 30, {}, 0});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].contentHash, "h3");

    // Reading old content is not enough: an edit and a new level must also land where FindLevel
    // reads after the upgrade.
    LevelDraft edit{7, "Ana", "{\"edited\":true}", "h3e"};
    ASSERT_EQ(storage.EditLevel(3, edit), EditOutcome::Edited);
    EXPECT_EQ(storage.FindLevel(3)->content, "{\"edited\":true}");
    auto made = storage.CreateLevel(LevelDraft{7, "Ana", "{\"new\":1}", "h4"}, 200);
    EXPECT_EQ(storage.FindLevel(made.levelId)->content, "{\"new\":1}");
}
