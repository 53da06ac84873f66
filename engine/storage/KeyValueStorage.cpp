#include "engine/storage/KeyValueStorage.h"

#include "engine/app/RunHealth.h"
#include "engine/device/Paths.h"
#include "engine/device/PrivateFile.h"
#include "engine/log/Log.h"
#include "engine/storage/StorageAlert.h"
#include "engine/time/Clock.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::unique_ptr<KeyValueStorage>& Shared() {
    static std::unique_ptr<KeyValueStorage> s;
    return s;
}

// What SQLite calls a damaged file; every other failure leaves the file alone.
bool IsDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

constexpr const char* kJournals[] = {"-wal", "-shm", "-journal"};
constexpr const char* kInUse = "another copy of the game is using the saved data";

// A name nothing has; a name that cannot be checked counts as taken.
bool Free(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

// Renames the damaged file and its journals out of the way (a journal left
// behind would be replayed into the fresh file). Never deletes: when any part
// cannot be moved, what was moved goes back and false says why.
bool MoveAside(const std::string& file, std::string& outcome) {
    if (Free(file)) {
        outcome = "nothing to move aside";
        return true;
    }
    std::string base = file + ".broken-" + Clock::Stamp();
    std::string aside = base;
    for (int n = 1; !Free(aside) && n < 100; ++n) aside = base + "-" + std::to_string(n);
    std::vector<std::pair<std::string, std::string>> moved;
    for (std::string suffix : {"", "-wal", "-shm", "-journal"}) {
        if (!suffix.empty() && Free(file + suffix)) continue;
        std::string from = file + suffix, to = aside + suffix;
        std::error_code ec;
        if (!Free(to)) ec = std::make_error_code(std::errc::file_exists);
        else fs::rename(from, to, ec);
        if (ec) {
            std::string stranded;
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::error_code back;
                fs::rename(it->second, it->first, back);
                if (back) stranded += "; " + it->second + " could not be put back (" + back.message() + ")";
            }
            outcome = "could not be moved aside (" + ec.message() + "); it is left as it is" + stranded;
            return false;
        }
        moved.emplace_back(from, to);
    }
    outcome = "moved aside to " + aside;
    return true;
}

// A "file:" URI naming exactly `path`: every byte that could mean something in a URI is escaped.
std::string FileUri(const std::string& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + "?" + query;
}

std::string Lowered(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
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
    // The last failure in the player's terms: the operating system's word when it gave one.
    std::string Why() const {
        int code = h ? sqlite3_errcode(h) & 0xff : SQLITE_NOMEM;
        if (code == SQLITE_FULL) return Lowered(std::strerror(ENOSPC));
        if (code == SQLITE_READONLY) return "the data folder cannot be written";
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return kInUse;
        int e = h ? sqlite3_system_errno(h) : 0;
        return e ? Lowered(std::strerror(e)) : Error();
    }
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

    struct Failure {
        int code = SQLITE_OK;  // the primary result code
        std::string error;     // SQLite's message
        std::string why;       // the operating system's, when it gave one
    };

    // Opens and checks the file (or ":memory:"); on failure says why and nothing stays open.
    bool Open(const std::string& file, bool onDisk, Failure& failure) {
        // A link is refused rather than followed; the in-memory store may read a file by URI.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (onDisk ? SQLITE_OPEN_NOFOLLOW : SQLITE_OPEN_URI);
        bool ok = sqlite3_open_v2(file.c_str(), &h, flags, nullptr) == SQLITE_OK;
        // Another copy of the game may hold the file for a moment.
        ok = ok && sqlite3_busy_timeout(h, 2000) == SQLITE_OK;
        ok = ok && (!onDisk || (Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL")));
        ok = ok && Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        bool checkFailed = false;
        if (ok && !QuickCheckOk()) {
            ok = false;
            checkFailed = sqlite3_errcode(h) == SQLITE_OK || sqlite3_errcode(h) == SQLITE_ROW;
        }
        ok = ok && Prepare("SELECT value FROM prefs WHERE key = ?1", &get);
        ok = ok && Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           &set);
        ok = ok && Prepare("DELETE FROM prefs WHERE key = ?1", &del);
        ok = ok && Prepare("DELETE FROM prefs", &delAll);
        if (!ok) {
            // A check that ran and found faults is damage, whatever the last call returned.
            failure.code = checkFailed ? SQLITE_CORRUPT : h ? sqlite3_errcode(h) & 0xff : SQLITE_NOMEM;
            failure.error = checkFailed ? "integrity check failed" : Error();
            failure.why = checkFailed ? failure.error : Why();
            Close();
        }
        return ok;
    }

    enum class Copy { None, Whole, Partial };

    // Copies every value the file still gives into this (in-memory) store,
    // never writing to it: read-only, then as a file nothing else changes
    // (which skips a write-ahead log it cannot open). Whole when what was
    // read is all the file holds.
    Copy CopyFrom(const std::string& file) {
        for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
            sqlite3_stmt* attach = nullptr;
            if (sqlite3_prepare_v2(h, "ATTACH DATABASE ?1 AS saved", -1, &attach, nullptr) != SQLITE_OK) return Copy::None;
            std::string uri = FileUri(file, query);
            sqlite3_bind_text(attach, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
            bool attached = sqlite3_step(attach) == SQLITE_DONE;
            sqlite3_finalize(attach);
            if (!attached) continue;
            bool copied = Exec("INSERT OR REPLACE INTO prefs(key, value) SELECT key, value FROM saved.prefs");
            Exec("DETACH DATABASE saved");
            if (!copied) continue;
            if (std::string_view(query) == "mode=ro") return Copy::Whole;
            // Read past the log: whole only when the log holds nothing.
            std::error_code ec;
            auto logSize = fs::file_size(file + "-wal", ec);
            return ec == std::errc::no_such_file_or_directory || (!ec && logSize == 0) ? Copy::Whole : Copy::Partial;
        }
        return Copy::None;
    }

    // Makes this (on-disk) store hold exactly what `from` holds, in one transaction.
    bool TakeOver(Db& from) {
        if (!Exec("BEGIN IMMEDIATE")) return false;
        sqlite3_stmt* all = nullptr;
        bool ok = Exec("DELETE FROM prefs") &&
                  sqlite3_prepare_v2(from.h, "SELECT key, value FROM prefs", -1, &all, nullptr) == SQLITE_OK;
        int rc = SQLITE_DONE;
        while (ok && (rc = sqlite3_step(all)) == SQLITE_ROW) {
            sqlite3_bind_value(set, 1, sqlite3_column_value(all, 0));
            sqlite3_bind_value(set, 2, sqlite3_column_value(all, 1));
            ok = sqlite3_step(set) == SQLITE_DONE;
            sqlite3_reset(set);
            sqlite3_clear_bindings(set);
        }
        sqlite3_finalize(all);
        ok = ok && rc == SQLITE_DONE && Exec("COMMIT");
        if (!ok) Exec("ROLLBACK");
        return ok;
    }

    // Runs `bind`, steps once and hands the row (if any) to `read`; the step's result.
    template <class Bind, class Read>
    int Run(sqlite3_stmt* s, Bind bind, Read read) {
        if (!s) return SQLITE_MISUSE;
        bind(s);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) read(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc;
    }

    int Set(const std::string& key, const std::function<void(sqlite3_stmt*)>& bindValue) {
        return Run(set, [&](sqlite3_stmt* s) {
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            bindValue(s);
        }, [](sqlite3_stmt*) {});
    }

    int Find(const std::string& key, const std::function<void(sqlite3_stmt*)>& read) {
        return Run(get,
                   [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT); },
                   read);
    }

    // The value under `key` when it was stored with `wantedType`.
    template <class T>
    std::optional<T> Get(const std::string& key, int wantedType, T (*read)(sqlite3_stmt*)) {
        std::optional<T> out;
        int rc = Find(key, [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 0) == wantedType) out = read(s);
        });
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Log::Error("storage: read failed: " + Error());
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
    std::string refused;
    if (!MakePrivate(refused)) {
        RunInMemory(refused, false);
        return;
    }
    Db::Failure failure;
    if (db_->Open(file_, true, failure)) {
        persistent_ = true;
        return;
    }
    if (failure.code == SQLITE_BUSY || failure.code == SQLITE_LOCKED) {
        RunInMemory(kInUse, true);
        return;
    }
    if (!IsDamage(failure.code)) {
        // A full disk, a refused file, a read-only folder: the file may be
        // perfectly sound, so it is neither moved nor changed. When the file
        // itself would not open, that says why better than SQLite's last step.
        RunInMemory(openErrno_ ? Lowered(std::strerror(openErrno_)) : failure.why, true);
        return;
    }
    std::string outcome;
    if (!MoveAside(file_, outcome)) {
        Log::Error("storage: " + file_ + " is damaged (" + failure.error + ") and " + outcome);
        RunInMemory("the saved data is damaged and could not be set aside", false);
        return;
    }
    Log::Warning("storage: " + file_ + " is damaged (" + failure.error + "); " + outcome + "; starting a fresh one");
    Db::Failure fresh;
    if (!MakePrivate(refused)) {
        RunInMemory(refused, false);
    } else if (db_->Open(file_, true, fresh)) {
        persistent_ = true;
    } else {
        RunInMemory(fresh.why, false);
    }
}

KeyValueStorage::~KeyValueStorage() = default;

bool KeyValueStorage::MakePrivate(std::string& refused) {
    // Made here 0600, the file hands its mode on to the journals SQLite makes beside it.
    PrivateFile f(file_, O_RDWR | O_CREAT);
    openErrno_ = f.error();
    if (!f.ok() && (f.error() == ELOOP || f.error() == EPERM)) {
        refused = f.why();
        return false;
    }
    // Anything else (a full disk, a refused file) SQLite meets and names in a moment.
    for (const char* suffix : kJournals) {
        std::string why;
        if (!PrivateFile::Narrow(file_ + suffix, why)) Log::Warning("storage: " + why);
    }
    return true;
}

void KeyValueStorage::RunInMemory(const std::string& reason, bool readFile) {
    problem_ = reason;
    Db::Failure failure;
    db_->Close();
    if (!db_->Open(":memory:", false, failure)) {
        Log::Error("storage: no store at all (" + failure.error + ")");
        return;
    }
    Db::Copy copy = readFile ? db_->CopyFrom(file_) : Db::Copy::None;
    bool read = copy != Db::Copy::None;
    // Holding all the file held, this run's store may take its place once the
    // file opens again; not while another copy of the game may be writing it.
    mayTakeOver_ = copy == Db::Copy::Whole && reason != kInUse;
    Log::Error("storage: " + file_ + " cannot be used (" + reason + "); it is left as it is and " +
               (read ? "what it holds is played from memory" : "play goes on from memory") +
               "; settings will not be kept after this run");
    StorageAlert::Raise(reason);
}

bool KeyValueStorage::TryFileAgain() {
    std::string refused;
    auto fresh = std::make_unique<Db>();
    Db::Failure failure;
    if (!MakePrivate(refused) || !fresh->Open(file_, true, failure) || !fresh->TakeOver(*db_)) return false;
    db_ = std::move(fresh);
    persistent_ = true;
    mayTakeOver_ = false;
    problem_.clear();
    Log::Info("storage: " + file_ + " can be used again; this run's changes are written to it");
    return true;
}

bool KeyValueStorage::Wrote(int rc, const char* what) {
    if (rc == SQLITE_DONE && persistent_) return true;
    if (rc == SQLITE_DONE && mayTakeOver_ && TryFileAgain()) return true;
    RunHealth::Note(RunFault::LostWrite);
    if (rc != SQLITE_DONE) {
        // Nothing is kept back: the next write tries the file again.
        std::string why = db_->Why();
        std::string error = db_->Error();
        Log::Error(std::string("storage: ") + what + " to " + file_ + " failed (" + error +
                   (why == error ? "" : ", " + why) + "); the change lasts for this run only");
        problem_ = why;
        StorageAlert::Raise(why);
    }
    return false;
}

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

bool KeyValueStorage::SetInt(const std::string& key, int value) {
    return Wrote(db_->Set(key, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); }), "write");
}

bool KeyValueStorage::SetFloat(const std::string& key, float value) {
    return Wrote(db_->Set(key, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); }), "write");
}

bool KeyValueStorage::SetString(const std::string& key, const std::string& value) {
    return Wrote(db_->Set(key, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }), "write");
}

bool KeyValueStorage::HasKey(const std::string& key) {
    bool found = false;
    int rc = db_->Find(key, [&](sqlite3_stmt*) { found = true; });
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Log::Error("storage: read failed: " + db_->Error());
    return found;
}

bool KeyValueStorage::DeleteKey(const std::string& key) {
    return Wrote(db_->Run(db_->del,
                          [&](sqlite3_stmt* s) {
                              sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                          },
                          [](sqlite3_stmt*) {}),
                 "delete");
}

bool KeyValueStorage::DeleteAll() {
    return Wrote(db_->Run(db_->delAll, [](sqlite3_stmt*) {}, [](sqlite3_stmt*) {}), "delete all");
}

}  // namespace engine
