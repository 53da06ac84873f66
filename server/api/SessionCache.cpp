/*
 * Keeps sessions in a map by token hash, guarded by one mutex: Keep adds or overwrites an entry,
 * and Find drops an expired one when it meets it.
 */
#include "api/SessionCache.h"

std::optional<SessionInfo> SessionCache::Find(const std::string& tokenHash, int64_t now) {
    std::lock_guard lock(mutex_);
    auto found = sessions_.find(tokenHash);
    if (found == sessions_.end()) return std::nullopt;
    // A session is already over in the second equal to expiresAt.
    if (found->second.expiresAt <= now) {
        sessions_.erase(found);
        return std::nullopt;
    }
    return found->second;
}

void SessionCache::Keep(const std::string& tokenHash, const SessionInfo& session) {
    std::lock_guard lock(mutex_);
    // Full: start afresh; sessions still in use come back from the database.
    if (sessions_.size() >= maxSessions_) sessions_.clear();
    sessions_.insert_or_assign(tokenHash, session);
}
