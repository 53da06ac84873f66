#pragma once
#include "storage/Storage.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// Every signed request names its session. A session never changes once made
// (it only expires), so those in use are kept here and the database is asked
// only for one this process has not seen: made before a restart, or by
// another server on the same database.
class SessionCache {
public:
    explicit SessionCache(size_t maxSessions = 100000) : maxSessions_(maxSessions) {}

    std::optional<SessionInfo> Find(const std::string& tokenHash, int64_t now);
    void Keep(const std::string& tokenHash, const SessionInfo& session);

private:
    std::mutex mutex_;
    std::unordered_map<std::string, SessionInfo> sessions_;
    size_t maxSessions_;
};
