/*
 * Lends database connections to threads and takes them back when a lease ends. open_ counts idle,
 * lent and still connecting ones, and mutex_ guards it together with idle_. Acquire sleeps on
 * returned_, which is signalled when a connection comes back or a place becomes free.
 */
#include "storage/postgres/PostgresPool.h"

#include <pqxx/pqxx>

PostgresPool::PostgresPool(std::string url, int maxSize, std::function<void(pqxx::connection&)> prepare)
    : url_(std::move(url)), maxSize_(maxSize < 1 ? 1 : maxSize), prepare_(std::move(prepare)) {}

PostgresPool::~PostgresPool() = default;

PostgresPool::Lease::Lease(PostgresPool& pool, std::unique_ptr<pqxx::connection> connection)
    : pool_(pool), connection_(std::move(connection)) {}

// Runs on exceptions too, so a place is never lost; the pool must outlive its leases.
PostgresPool::Lease::~Lease() { pool_.Return(std::move(connection_), discard_); }

PostgresPool::Lease PostgresPool::Acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < maxSize_; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    ++open_;  // the place is taken before the slow connect, outside the lock
    lock.unlock();
    try {
        auto connection = std::make_unique<pqxx::connection>(url_);
        if (prepare_) prepare_(*connection);
        return Lease(*this, std::move(connection));
    } catch (...) {
        // Without giving the place back, failed connects would use up maxSize_ and later callers
        // would wait forever.
        lock.lock();
        --open_;
        returned_.notify_one();
        throw;
    }
}

void PostgresPool::Return(std::unique_ptr<pqxx::connection> connection, bool discard) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (discard || !connection || !connection->is_open()) {
        --open_;
    } else {
        idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

int PostgresPool::OpenCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}
