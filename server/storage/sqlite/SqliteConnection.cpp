/*
 * Wraps SQLite handles so that errors become StorageError and cleanup follows scope. A connection
 * compiles each statement once and lends it out; the borrower binds, steps and reads, and its
 * destructor readies the statement for the next use. Transactions run their BEGIN, COMMIT and
 * ROLLBACK through the same cache.
 */
#include "storage/sqlite/SqliteConnection.h"

#include "storage/Storage.h"

namespace {
// Long enough for a queue of writers under load; a writer holds the lock for
// well under a millisecond.
constexpr int kBusyTimeoutMs = 10000;
}  // namespace

SqliteStatement::~SqliteStatement() {
    // A statement left mid-result would keep its read open, and a reset alone keeps the old
    // bindings.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) connection_.Fail("bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) connection_.Fail("bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be a temporary.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        connection_.Fail("bind");
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.Fail("step");
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // SQL NULL reads as an empty string.
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

SqliteConnection::SqliteConnection(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails: the message is copied out of
        // it before it is closed.
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open the SQLite database " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    try {
        // The log file is cut back to 64 MiB whenever a checkpoint empties it.
        ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; "
                      "PRAGMA journal_size_limit=67108864;");
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the handle is closed here.
        sqlite3_close(db_);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses to close while prepared statements remain.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void SqliteConnection::OnCommit(std::function<void(int frames)> hook) {
    onCommit_ = std::move(hook);
    // SQLite keeps one such hook per connection and its automatic checkpoint is one too, so this
    // replaces it.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int frames) {
            static_cast<SqliteConnection*>(self)->onCommit_(frames);
            return SQLITE_OK;
        },
        this);
}

SqliteStatement SqliteConnection::Prepare(const char* sql) {
    // The key is the pointer, not the text, so the text at that address must never change. Two
    // live borrowers of one literal would share a single cursor and its bindings.
    auto found = statements_.find(sql);
    if (found != statements_.end()) return SqliteStatement(*this, found->second);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) Fail("prepare");
    statements_.emplace(sql, stmt);
    return SqliteStatement(*this, stmt);
}

void SqliteConnection::ExecuteScript(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StorageError("SQLite: " + why);
    }
}

void SqliteConnection::Fail(const char* what) const {
    throw StorageError(std::string("SQLite ") + what + ": " + sqlite3_errmsg(db_));
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection, Kind kind, std::mutex* writers)
    : connection_(connection) {
    // Taken before BEGIN and, being a member, released only after the destructor's rollback, so
    // the next writer finds the database lock free.
    if (kind == Kind::Write && writers) queued_ = std::unique_lock(*writers);
    connection_.Prepare(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED").Run();
}

SqliteTransaction::~SqliteTransaction() {
    if (!open_) return;
    try {
        connection_.Prepare("ROLLBACK").Run();
    } catch (...) {
        // A failed statement may already have ended the transaction.
    }
}

void SqliteTransaction::Commit() {
    connection_.Prepare("COMMIT").Run();
    // Reached only when COMMIT succeeded; if it throws, open_ stays true and the destructor rolls
    // back.
    open_ = false;
}
