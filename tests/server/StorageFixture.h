#pragma once
// The storage contract: every backend passes the same suite (StorageContractTest.cpp).
// A backend joins with one line in a file of its own:
//
//   INSTANTIATE_TEST_SUITE_P(Postgres, StorageContract,
//       ::testing::Values(StorageBackend{"postgres", [] { return MakeMyDatabase(); }}), StorageBackendName);
//
// where MakeMyDatabase returns a TestDatabase (or null to skip: the test then
// says why through TestDatabase::SkipReason).
#include "storage/Storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

// An empty database of one backend, removed when this goes.
class TestDatabase {
public:
    virtual ~TestDatabase() = default;
    // The address OpenStorage takes (the server's --database too).
    virtual std::string Url() const = 0;
};

struct StorageBackend {
    std::string name;
    // A fresh database for one test; null when the backend cannot run here.
    std::function<std::unique_ptr<TestDatabase>()> create;
    // Why create gave null (shown as the skip message).
    std::function<std::string()> skipReason = [] { return std::string("backend not available"); };
};

inline void PrintTo(const StorageBackend& backend, std::ostream* out) {
    *out << backend.name;
}

inline std::string StorageBackendName(const ::testing::TestParamInfo<StorageBackend>& info) {
    return info.param.name;
}

// An SQLite file in a temporary folder of its own.
std::unique_ptr<TestDatabase> MakeSqliteTestDatabase();

class StorageContract : public ::testing::TestWithParam<StorageBackend> {
protected:
    void SetUp() override {
        database_ = GetParam().create();
        if (!database_) GTEST_SKIP() << GetParam().name << ": " << GetParam().skipReason();
        storage_ = OpenStorage(database_->Url());
    }
    void TearDown() override {
        storage_.reset();
        database_.reset();
    }

    Storage& store() { return *storage_; }
    // Closes the store and opens the same database again, as a restart does.
    Storage& Reopen() {
        storage_.reset();
        storage_ = OpenStorage(database_->Url());
        return *storage_;
    }
    // A new open of the same database beside the current one (another server process).
    std::unique_ptr<Storage> OpenAnother() { return OpenStorage(database_->Url()); }

    // A player by device id, logged in with a session that never runs out in a test.
    int32_t Player(const std::string& device, const std::string& country = "DE") {
        return store().Login(LoginRecord{device, country, 0},
                             NewSession{"token-of-" + device + "-" + std::to_string(++sessions_), "secret", kFarFuture});
    }
    // An approved level of `author` with content made unique by `tag`.
    int32_t ApprovedLevel(int32_t author, const std::string& tag) {
        int32_t id = store().CreateLevel(LevelDraft{author, "name", "content " + tag, "hash " + tag}, 1000).levelId;
        store().Review(id, true, false);
        return id;
    }

    static constexpr int64_t kFarFuture = 4'000'000'000;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<Storage> storage_;
    int sessions_ = 0;
};
