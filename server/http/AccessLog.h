#pragma once
#include <cstddef>
#include <mutex>
#include <string>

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
// "path":…,"status":…,"bytes":…,"ms":…}. Each line goes out in one write, so
// lines from worker threads never interleave.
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
    int fd_ = -1;
    bool owned_ = false;
    std::mutex mutex_;
};
