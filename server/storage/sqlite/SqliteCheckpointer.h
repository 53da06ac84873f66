#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class SqliteConnection;

// Copies the write-ahead log back into the database file on a thread of its
// own. SQLite would otherwise do it inside whichever commit crosses the
// threshold, holding that request (and every writer queued behind it) for the
// copy and two fsyncs. A passive checkpoint blocks neither readers nor writers.
class SqliteCheckpointer {
public:
    // Frames added since the last checkpoint before the next (SQLite's own
    // threshold). Counted from the last one: while readers keep the log from
    // starting over, its length alone would ask for a checkpoint every commit.
    static constexpr int kFrames = 1000;

    explicit SqliteCheckpointer(const std::string& path);
    ~SqliteCheckpointer();  // a last checkpoint, then the thread ends
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // After a commit that left `frames` in the log.
    void Committed(int frames);

private:
    void Run();
    void Checkpoint();

    std::unique_ptr<SqliteConnection> connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    int checkpointedAt_ = 0;  // the log's length at the last checkpoint
    bool stopping_ = false;
    std::thread thread_;
};
