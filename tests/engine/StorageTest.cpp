/*
 * Tests the settings store through its database file: what it keeps, what it does with a damaged
 * file, and how it carries on when the file cannot be used. Each test gets its own folder and
 * opens stores on prefs.db inside it. Ending a block closes the store, so what the next Open()
 * returns has to come from the file. Mode and AsideFiles look at the folder directly, without
 * going through the store.
 */
#include "engine/analytics/AnalyticsFile.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStorage.h"
#include "engine/storage/StorageAlert.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace fs = std::filesystem;
using engine::KeyValueStorage;

namespace {

class StorageTest : public ::testing::Test {
protected:
    // The log history and the alerts outlast a single test, so lines left by an earlier one could
    // satisfy a later check.
    void SetUp() override {
        engine::Log::ClearHistory();
        engine::StorageAlert::Reset();
    }
    // Uses lstat so that a link reports its own mode, not its target's. A file that cannot be
    // examined gives 0, which never matches the expected 0600.
    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    }
    std::string DbFile() const { return folder.File("prefs.db").string(); }
    std::unique_ptr<KeyValueStorage> Open() { return std::make_unique<KeyValueStorage>(DbFile()); }
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(folder.dir()))
            if (e.path().filename().string().rfind("prefs.db.broken-", 0) == 0) out.push_back(e.path());
        return out;
    }
    TempDataFolder folder;
};

TEST_F(StorageTest, TypedValuesSurviveReopening) {
    // Quotes, SQL text, a two-byte UTF-8 character and a newline: a value pasted into a statement
    // instead of bound to it would not survive.
    const std::string tricky = "it's \"quoted\"; DROP TABLE prefs; -- \xc3\xa9\n";
    {
        auto s = Open();
        EXPECT_TRUE(s->persistent());
        s->SetInt("music_on", 0);
        // The smallest int is written as a subtraction because 2147483648 does not fit in an int.
        s->SetInt("big", -2147483647 - 1);
        s->SetFloat("volume", 0.35f);
        s->SetString("ondral_player_key", tricky);
        s->SetString("empty", "");
        s->SetInt("music_on", 1);  // overwrite
    }
    auto s = Open();
    // The default of 7 is neither stored value, so a lost key, a stale 0 and the overwritten 1 all
    // look different.
    EXPECT_EQ(s->GetInt("music_on", 7), 1);
    EXPECT_EQ(s->GetInt("big"), -2147483647 - 1);
    EXPECT_EQ(s->GetFloat("volume"), 0.35f);
    EXPECT_EQ(s->GetString("ondral_player_key"), tricky);
    // An empty string is a stored value, distinct from a missing key, so the default below must
    // not replace it.
    EXPECT_TRUE(s->HasKey("empty"));
    EXPECT_EQ(s->GetString("empty", "default"), "");
    EXPECT_FALSE(s->HasKey("prefs"));
}

TEST_F(StorageTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    auto s = Open();
    s->SetString("name", "12");
    s->SetInt("count", 3);
    EXPECT_EQ(s->GetInt("absent", 1), 1);
    EXPECT_EQ(s->GetString("absent", "x"), "x");
    // Values are not converted between types: the text "12" does not read as 12, nor the int 3 as
    // 3.0.
    EXPECT_EQ(s->GetInt("name", -1), -1);
    EXPECT_EQ(s->GetFloat("count", 2.5f), 2.5f);
    EXPECT_EQ(s->GetString("count", "none"), "none");
}

TEST_F(StorageTest, DeleteKeyAndDeleteAllAreKept) {
    {
        auto s = Open();
        for (const char* k : {"effect_on", "music_on", "vibrate_on", "deviceId"}) s->SetInt(k, 1);
        s->DeleteKey("deviceId");
        s->DeleteKey("never-stored");
        EXPECT_FALSE(s->HasKey("deviceId"));
        EXPECT_TRUE(s->HasKey("music_on"));
    }
    {
        auto s = Open();
        EXPECT_FALSE(s->HasKey("deviceId"));
        EXPECT_TRUE(s->HasKey("effect_on"));
        s->DeleteAll();
        // Written after the clearing in the same session, so it must outlive DeleteAll while the
        // older keys do not.
        s->SetInt("after", 5);
    }
    auto s = Open();
    EXPECT_FALSE(s->HasKey("effect_on"));
    EXPECT_FALSE(s->HasKey("vibrate_on"));
    EXPECT_EQ(s->GetInt("after"), 5);
}

TEST_F(StorageTest, DamagedFileIsMovedAsideAndAFreshOneStarts) {
    // Damage: garbage from the first byte, or a real database with a page overwritten.
    const std::vector<std::function<void()>> damages = {
        [&] {
            std::string garbage(4096, '\0');
            for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
            folder.Write("prefs.db", garbage);
        },
        [&] {
            {
                // The store is closed before the file is patched, and 2000 values of 50 bytes make
                // it long enough for the offset below to fall inside it.
                auto s = Open();
                for (int i = 0; i < 2000; ++i) s->SetString("key" + std::to_string(i), std::string(50, 'v'));
            }
            // Opening for both reading and writing keeps the rest of the file; writing alone would
            // truncate it.
            std::fstream f(DbFile(), std::ios::in | std::ios::out | std::ios::binary);
            // Byte 12388, which is 100 bytes into the fourth page at SQLite's default size of
            // 4096. The file's header stays intact, so it still looks like a database.
            f.seekp(4096 * 3 + 100);
            f << std::string(200, '\xff');
        },
    };
    for (size_t d = 0; d < damages.size(); ++d) {
        // Clears what the previous round left, or the count of aside files would be 2 and its log
        // line would match again.
        for (auto& p : AsideFiles()) fs::remove(p);
        fs::remove(DbFile());
        engine::Log::ClearHistory();
        damages[d]();
        // Taken before Open(), which moves this file away.
        std::string damaged = folder.Read("prefs.db");
        {
            auto s = Open();
            EXPECT_TRUE(s->persistent()) << d;
            EXPECT_FALSE(s->HasKey("key1")) << d;
            s->SetString("ondral_player_key", "{}");
        }
        EXPECT_TRUE(engine::Log::HasLineContaining("moved aside to " + DbFile() + ".broken-")) << d;
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u) << d;
        std::ifstream in(aside[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged) << "the damaged bytes are kept";
        // A second opening shows that the replacement is itself a sound file on disk.
        EXPECT_EQ(Open()->GetString("ondral_player_key"), "{}") << d;
    }
}

TEST_F(StorageTest, UnwritablePlaceStillGivesAWorkingStoreForTheRun) {
    folder.Write("not-a-folder", "x");
    // The parent is a regular file, so the database cannot be created there whatever the
    // permissions.
    KeyValueStorage s((folder.File("not-a-folder") / "prefs.db").string());
    EXPECT_FALSE(s.persistent());
    s.SetInt("effect_on", 0);
    EXPECT_EQ(s.GetInt("effect_on", 1), 0);
    EXPECT_TRUE(engine::Log::HasLineContaining("settings will not be kept"));
}

TEST_F(StorageTest, WhatIsNotDamageIsNeverMovedAsideAndThePlayerIsTold) {
    // A folder where the file should be: SQLite cannot open it, but nothing about it is damaged.
    fs::create_directories(folder.File("prefs.db") / "keep");
    {
        auto s = Open();
        EXPECT_FALSE(s->persistent());
        // The return value tells whether the file was reached, not whether the value was taken:
        // the next line still reads the 0 back.
        EXPECT_FALSE(s->SetInt("effect_on", 0)) << "nothing reaches the file; the run goes on from memory";
        EXPECT_EQ(s->GetInt("effect_on", 1), 0);
    }
    EXPECT_TRUE(fs::is_directory(folder.File("prefs.db") / "keep"));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_FALSE(engine::StorageAlert::Untold().empty());
}

TEST_F(StorageTest, TheFileAndItsJournalsAreTheUsersAloneAndLinksAreNotFollowed) {
    // An older run's file, open to everybody, is narrowed; journals take its mode.
    folder.Write("prefs.db", "");
    fs::permissions(DbFile(), fs::perms(0644));
    {
        auto s = Open();
        ASSERT_TRUE(s->persistent());
        s->SetString("ondral_player_key", "{\"playerEmail\":\"bo@example.org\"}");
        // Checked while the store is open, since SQLite normally removes the -wal and -shm files
        // when the last connection closes.
        for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) EXPECT_EQ(Mode(folder.File(f)), 0600u) << f;
    }
    engine::AnalyticsFile::Append("{}");
    EXPECT_EQ(Mode(engine::AnalyticsFile::Path()), 0600u);

    // Links to somebody else's files: neither is read or written through.
    fs::remove(DbFile());
    fs::remove(engine::AnalyticsFile::Path());
    folder.Write("theirs", "precious");
    fs::create_symlink(folder.File("theirs"), DbFile());
    fs::create_symlink(folder.File("theirs"), engine::AnalyticsFile::Path());
    {
        auto s = Open();
        EXPECT_FALSE(s->persistent());
        EXPECT_NE(s->problem().find("symbolic link"), std::string::npos) << s->problem();
        s->SetInt("effect_on", 0);
    }
    engine::AnalyticsFile::Append("{\"name\":\"x\"}");
    // Neither the store's write nor the analytics line may have reached the target of the links.
    EXPECT_EQ(folder.Read("theirs"), "precious");
    // The link must also stay in place: it counts as a refusal, not as damage to be moved aside.
    EXPECT_TRUE(fs::is_symlink(DbFile()));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(StorageTest, SharedStoreLivesInTheDataFolder) {
    KeyValueStorage::Get().SetString("country", "NZ");
    EXPECT_EQ(KeyValueStorage::Get().file(), DbFile());
    // Drops the shared instance, so the next Get() opens the file again and the country is read
    // from disk, not from memory.
    KeyValueStorage::CloseShared();
    EXPECT_EQ(KeyValueStorage::Get().GetString("country"), "NZ");
}

}  // namespace
