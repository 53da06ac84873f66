#include "engine/time/Clock.h"
#include "engine/storage/KeyValueStorage.h"

#include "engine/device/Paths.h"
#include "engine/log/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::unique_ptr<KeyValueStorage>& Shared() {
    static std::unique_ptr<KeyValueStorage> s;
    return s;
}

// Renames the file (and its journal files) out of the way; returns what became of it.
std::string MoveAside(const std::string& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return "nothing to move aside";
    std::string base = file + ".broken-" + Clock::Stamp();
    std::string aside = base;
    for (int n = 1; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        // Renaming failed (another file system?): drop it rather than refuse to start.
        std::string why = ec.message();
        fs::remove(file, ec);
        return "removed, as it could not be renamed (" + why + ")";
    }
    // A journal left by the damaged file must not be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code e2;
        if (fs::exists(file + suffix, e2)) fs::rename(file + suffix, aside + suffix, e2);
    }
    return "moved aside to " + aside;
}

}  // namespace

struct KeyValueStorage::Db {
    sqlite3* h = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    ~Db() { Close(); }
    void Close() {
        for (sqlite3_stmt** s : {&get, &set, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (h) sqlite3_close_v2(h);
        h = nullptr;
    }
    std::string Error() const { return h ? sqlite3_errmsg(h) : "out of memory"; }
    bool Exec(const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool Prepare(const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    }
    bool QuickCheckOk() {
        sqlite3_stmt* s = nullptr;
        if (!Prepare("PRAGMA quick_check", &s)) return false;
        bool ok = sqlite3_step(s) == SQLITE_ROW &&
                  sqlite3_column_text(s, 0) &&
                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok";
        sqlite3_finalize(s);
        return ok;
    }

    // Opens and checks the file; on failure `error` says why and nothing stays open.
    bool Open(const std::string& file, bool onDisk, std::string& error, int& code) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        bool ok = sqlite3_open_v2(file.c_str(), &h, flags, nullptr) == SQLITE_OK;
        // Another copy of the game may hold the file for a moment.
        ok = ok && sqlite3_busy_timeout(h, 2000) == SQLITE_OK;
        ok = ok && (!onDisk || (Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL")));
        ok = ok && Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        if (ok && !QuickCheckOk()) {
            ok = false;
            if (sqlite3_errcode(h) == SQLITE_OK || sqlite3_errcode(h) == SQLITE_ROW) error = "integrity check failed";
        }
        ok = ok && Prepare("SELECT value FROM prefs WHERE key = ?1", &get);
        ok = ok && Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           &set);
        ok = ok && Prepare("DELETE FROM prefs WHERE key = ?1", &del);
        ok = ok && Prepare("DELETE FROM prefs", &delAll);
        if (!ok) {
            if (error.empty()) error = Error();
            code = h ? sqlite3_errcode(h) & 0xff : SQLITE_NOMEM;
            Close();
        }
        return ok;
    }

    void Report(int rc, const char* what) {
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) Log::Error(std::string("storage: ") + what + " failed: " + Error());
    }

    // Runs `bind`, steps once and hands the row (if any) to `read`.
    template <class Bind, class Read>
    void Run(sqlite3_stmt* s, const char* what, Bind bind, Read read) {
        if (!s) return;
        bind(s);
        int rc = sqlite3_step(s);
        Report(rc, what);
        if (rc == SQLITE_ROW) read(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }

    void Set(const std::string& key, const char* what, const std::function<void(sqlite3_stmt*)>& bindValue) {
        Run(set, what, [&](sqlite3_stmt* s) {
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            bindValue(s);
        }, [](sqlite3_stmt*) {});
    }

    // The value under `key` when it was stored with `wantedType`.
    template <class T>
    std::optional<T> Get(const std::string& key, int wantedType, T (*read)(sqlite3_stmt*)) {
        std::optional<T> out;
        Run(get, "read",
            [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT); },
            [&](sqlite3_stmt* s) {
                if (sqlite3_column_type(s, 0) == wantedType) out = read(s);
            });
        return out;
    }
};

KeyValueStorage& KeyValueStorage::Get() {
    auto& s = Shared();
    if (!s) s = std::make_unique<KeyValueStorage>((fs::path(Paths::DataDir()) / kFileName).string());
    return *s;
}

void KeyValueStorage::CloseShared() { Shared().reset(); }

KeyValueStorage::KeyValueStorage(const std::string& file) : db_(std::make_unique<Db>()), file_(file) {
    std::string error;
    int code = SQLITE_OK;
    if (db_->Open(file_, true, error, code)) {
        persistent_ = true;
        return;
    }
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        // In use, not damaged: leave it alone.
        Log::Error("storage: " + file_ + " is in use (" + error + "); settings will not be kept after this run");
        db_->Open(":memory:", false, error, code);
        return;
    }
    std::string aside = MoveAside(file_);
    Log::Warning("storage: " + file_ + " could not be opened (" + error + "); " + aside + "; starting a fresh one");
    if (db_->Open(file_, true, error, code)) {
        persistent_ = true;
        return;
    }
    Log::Error("storage: cannot create " + file_ + " (" + error + "); settings will not be kept after this run");
    db_->Open(":memory:", false, error, code);
}

KeyValueStorage::~KeyValueStorage() = default;

int KeyValueStorage::GetInt(const std::string& key, int defaultValue) {
    auto v = db_->Get<int>(key, SQLITE_INTEGER, [](sqlite3_stmt* s) { return sqlite3_column_int(s, 0); });
    return v.value_or(defaultValue);
}

float KeyValueStorage::GetFloat(const std::string& key, float defaultValue) {
    auto v = db_->Get<float>(key, SQLITE_FLOAT,
                             [](sqlite3_stmt* s) { return static_cast<float>(sqlite3_column_double(s, 0)); });
    return v.value_or(defaultValue);
}

std::string KeyValueStorage::GetString(const std::string& key, const std::string& defaultValue) {
    auto v = db_->Get<std::string>(key, SQLITE_TEXT, [](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    });
    return v.value_or(defaultValue);
}

void KeyValueStorage::SetInt(const std::string& key, int value) {
    db_->Set(key, "write", [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

void KeyValueStorage::SetFloat(const std::string& key, float value) {
    db_->Set(key, "write", [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void KeyValueStorage::SetString(const std::string& key, const std::string& value) {
    db_->Set(key, "write", [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool KeyValueStorage::HasKey(const std::string& key) {
    bool found = false;
    db_->Run(db_->get, "read",
             [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT); },
             [&](sqlite3_stmt*) { found = true; });
    return found;
}

void KeyValueStorage::DeleteKey(const std::string& key) {
    db_->Run(db_->del, "delete",
             [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT); },
             [](sqlite3_stmt*) {});
}

void KeyValueStorage::DeleteAll() {
    db_->Run(db_->delAll, "delete all", [](sqlite3_stmt*) {}, [](sqlite3_stmt*) {});
}

}  // namespace engine
