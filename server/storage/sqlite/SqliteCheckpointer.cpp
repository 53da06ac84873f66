/*
 * Runs write-ahead log checkpoints on a background thread with its own database connection. A
 * committing thread reports the log length, which at most sets a flag and wakes the thread; the
 * copying happens there. The mutex guards the flags and the last length, never the copy itself.
 */
#include "storage/sqlite/SqliteCheckpointer.h"

#include "storage/sqlite/SqliteConnection.h"

#include <spdlog/spdlog.h>

SqliteCheckpointer::SqliteCheckpointer(const std::string& path)
    : connection_(std::make_unique<SqliteConnection>(path)), thread_([this] { Run(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // The join comes first, so no other thread is using the connection here.
    Checkpoint();
}

void SqliteCheckpointer::Committed(int frames) {
    if (frames < kFrames) return;
    {
        std::lock_guard lock(mutex_);
        if (frames < checkpointedAt_) checkpointedAt_ = 0;  // the log started over
        // With checkpointedAt_ at 1200, a log of 2100 frames returns here (900 new) and 2200 wakes
        // the thread.
        if (due_ || frames - checkpointedAt_ < kFrames) return;
        due_ = true;
    }
    wake_.notify_one();
}

void SqliteCheckpointer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return due_ || stopping_; });
        if (stopping_) return;
        due_ = false;
        // Released so commits need not wait out the copy; a request made meanwhile sets due_,
        // which the next wait checks before sleeping.
        lock.unlock();
        Checkpoint();
        lock.lock();
    }
}

void SqliteCheckpointer::Checkpoint() {
    int frames = 0;
    int rc = sqlite3_wal_checkpoint_v2(connection_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
    {
        std::lock_guard lock(mutex_);
        checkpointedAt_ = frames;
    }
    // Busy only means another checkpoint is running; the next commit asks again.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        spdlog::warn("SQLite checkpoint failed: {}", sqlite3_errmsg(connection_->handle()));
}
