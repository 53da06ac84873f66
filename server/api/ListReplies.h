#pragma once
// The replies that carry lists (levels, board rows) are written straight to
// text, byte for byte what the client's own records write for them.
#include "online/ServerRecords.h"
#include "storage/Storage.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// Level lists are most of what the server sends, and most of a list is the
// levels' content: a JSON text carried as a JSON string. Quoting it costs far
// more than copying it, so each level's quoted content is kept, keyed by the
// level and checked against the content read with it (an edit changes it).
class QuotedContents {
public:
    explicit QuotedContents(size_t maxBytes = size_t{64} << 20) : maxBytes_(maxBytes) {}

    // `content` as a JSON string literal, quoted once per level and content.
    std::shared_ptr<const std::string> Quoted(int32_t levelId, const std::string& content);

private:
    struct Entry {
        std::string content;
        std::shared_ptr<const std::string> quoted;
    };
    std::mutex mutex_;
    std::unordered_map<int32_t, Entry> entries_;
    size_t bytes_ = 0;
    size_t maxBytes_;
};

// The reply to a level list (ToReply of FetchLevelsResult), with the levels'
// content quoted through `quoted`.
std::string WriteLevelListReply(const std::vector<LevelRecord>& levels, QuotedContents& quoted);

// The reply to a board (ToReply of FetchLeaderboardResult); rows carry no
// `players` of their own.
std::string WriteBoardReply(const std::vector<ServerLeaderboardConfig>& rows);

// A level's creation time as the list replies carry it (UTC, ISO 8601).
std::string LevelCreatedAt(int64_t seconds);
