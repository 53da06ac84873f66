#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/connection>

// Connections to one PostgreSQL database shared by the server's worker
// threads. A connection is opened when a thread needs one and none is idle,
// up to `maxSize`; then callers wait for one to come back. So the pool grows
// to the number of threads that use the database at once and no further.
class PostgresPool {
public:
    // `prepare` runs on every new connection (the statements it prepares).
    PostgresPool(std::string url, int maxSize, std::function<void(pqxx::connection&)> prepare);
    ~PostgresPool();
    PostgresPool(const PostgresPool&) = delete;
    PostgresPool& operator=(const PostgresPool&) = delete;

    // One connection for the holder's use; it goes back when the lease ends,
    // unless Discard was called (a broken connection is never handed out again).
    class Lease {
    public:
        Lease(PostgresPool& pool, std::unique_ptr<pqxx::connection> connection);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        pqxx::connection& operator*() const { return *connection_; }
        void Discard() { discard_ = true; }

    private:
        PostgresPool& pool_;
        std::unique_ptr<pqxx::connection> connection_;
        bool discard_ = false;
    };

    // Throws pqxx::broken_connection when a new connection cannot be opened.
    Lease Acquire();
    int OpenCount() const;

private:
    void Return(std::unique_ptr<pqxx::connection> connection, bool discard);

    const std::string url_;
    const int maxSize_;
    const std::function<void(pqxx::connection&)> prepare_;
    mutable std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int open_ = 0;
};
