#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

// One answered request as the access log keeps it. `path` is the path alone:
// the query (which may carry a checksum) and the body (tokens) never reach
// the log.
struct AccessEntry {
    std::string listener;  // "public" or "operator"
    std::string address;
    std::string method;
    std::string path;
    int status = 0;
    size_t bytes = 0;  // body bytes sent
    double durationMs = 0;
};

// JSON lines, one a request: {"time":…,"listener":…,"address":…,"method":…,
// "path":…,"status":…,"bytes":…,"ms":…}. Lines are gathered and written
// whole, at most a quarter second after their request (and all of them when
// the log closes), so a busy server spends no write on each request.
class AccessLog {
public:
    // "-" standard output, "" nothing, else a file opened for appending.
    explicit AccessLog(const std::string& destination);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void Record(const AccessEntry& entry);
    static std::string Line(const AccessEntry& entry, const std::string& time);
    static std::string UtcNow();  // 2026-12-23T22:55:01.123Z

private:
    void FlushEvery();
    void Flush();

    int fd_ = -1;
    bool owned_ = false;
    std::mutex mutex_;  // guards pending_ and stopping_
    std::mutex writing_;  // keeps flushed batches in order
    std::condition_variable wake_;
    std::string pending_;
    bool stopping_ = false;
    std::thread flusher_;
};
