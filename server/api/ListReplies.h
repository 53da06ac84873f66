#pragma once
// The replies that carry lists (levels, board rows) are written straight to
// text, byte for byte what the client's own records write for them.
#include "online/ServerRecords.h"
#include "storage/Storage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// Reads one level whole (with its content), as Storage::FindLevel does.
using LevelSource = std::function<std::optional<LevelRecord>(int32_t levelId)>;

// Level lists are most of what the server sends, and most of a list is the
// levels' content: a JSON text carried as a JSON string. Quoting it costs far
// more than copying it, and reading it again for every list costs more than
// the rest of the row, so each level's quoted content is kept, keyed by the
// level and checked against the content hash read with it (an edit changes
// it, on any server sharing the database).
class QuotedContents {
public:
    explicit QuotedContents(size_t maxBytes = size_t{64} << 20) : maxBytes_(maxBytes) {}

    // The level's content as a JSON string literal, quoted once per level and
    // content. A record without its content (a list's) has it read from
    // `source` when it is not kept; null when the level is gone by then.
    std::shared_ptr<const std::string> Quoted(const LevelRecord& level, const LevelSource& source);

private:
    struct Entry {
        std::string contentHash;
        std::shared_ptr<const std::string> quoted;
    };
    std::mutex mutex_;
    std::unordered_map<int32_t, Entry> entries_;
    size_t bytes_ = 0;
    size_t maxBytes_;
};

// The reply to a level list (ToReply of FetchLevelsResult), with the levels'
// content quoted through `quoted` (read from `source` when not given nor
// kept). A level gone before its content was read is left out.
std::string WriteLevelListReply(const std::vector<LevelRecord>& levels, QuotedContents& quoted,
                                const LevelSource& source);

// The reply to a board (ToReply of FetchLeaderboardResult); rows carry no
// `players` of their own.
std::string WriteBoardReply(const std::vector<ServerLeaderboardConfig>& rows);

// A level's creation time as the list replies carry it (UTC, ISO 8601).
std::string LevelCreatedAt(int64_t seconds);
