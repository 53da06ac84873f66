#pragma once
// One SQLite connection with its prepared statements kept for reuse. Values
// only ever reach SQL through bound parameters.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class SqliteConnection;

// A prepared statement borrowed from its connection: bind, step, read
// columns; reset and unbound again when it goes out of scope.
class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& connection, sqlite3_stmt* stmt) : connection_(connection), stmt_(stmt) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, const std::string& value);

    // True while a row is there to read; throws StorageError on failure.
    bool Step();
    // Runs to the end (a statement without rows).
    void Run();

    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    double Real(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string Text(int column) const;

private:
    SqliteConnection& connection_;
    sqlite3_stmt* stmt_;
};

class SqliteConnection {
public:
    // Opens (creating when missing) with WAL, a busy time-out and foreign keys.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // `sql` is a literal of the code, never text from outside.
    SqliteStatement Prepare(const char* sql);
    // Runs fixed SQL of the code that may hold several statements (migrations).
    void ExecuteScript(const char* sql);
    int64_t Changes() const { return sqlite3_changes64(db_); }
    int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    sqlite3* handle() const { return db_; }

    // Called after each commit with the frames then in the write-ahead log;
    // setting it takes the checkpoints out of the commits.
    void OnCommit(std::function<void(int frames)> hook);

    [[noreturn]] void Fail(const char* what) const;

private:
    sqlite3* db_ = nullptr;
    std::function<void(int)> onCommit_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// A transaction on one connection: rolled back unless committed. Writers
// begin IMMEDIATE so two of them never deadlock upgrading a read lock. The
// writers of one process also queue on `writers` first: a waiter there wakes
// the moment the lock is free, while one in SQLite's busy handler sleeps in
// steps of milliseconds (the busy time-out still serves other processes).
class SqliteTransaction {
public:
    enum class Kind { Read, Write };
    SqliteTransaction(SqliteConnection& connection, Kind kind, std::mutex* writers = nullptr);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    std::unique_lock<std::mutex> queued_;
    SqliteConnection& connection_;
    bool open_ = true;
};
