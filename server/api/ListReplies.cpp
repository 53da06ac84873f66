/*
 * Writes the JSON replies for level lists and star boards by appending to one string. For a level
 * list, the quoted content of the levels is gathered first through the QuotedContents cache, which
 * asks the source for what it lacks; the sizes found then let the output be reserved before the
 * rows are written. The cache's state is guarded by its mutex, while the writers share nothing
 * else.
 */
#include "api/ListReplies.h"

#include "engine/json/Json.h"

#include <ctime>

namespace {

using engine::QuoteJson;

// Ends with a comma, so the last field of an object has to be written without this helper.
void Member(std::string& out, const char* name, int64_t value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
    out += ',';
}

// The value is copied as it stands: text must have gone through QuoteJson, while ready JSON such
// as true goes in bare.
void Member(std::string& out, const char* name, const std::string& quotedValue) {
    out += '"';
    out += name;
    out += "\":";
    out += quotedValue;
    out += ',';
}

}  // namespace

std::shared_ptr<const std::string> QuotedContents::Quoted(const LevelRecord& level, const LevelSource& source) {
    {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(level.id);
        // The id alone is not enough: after an edit the hashes differ and the entry is replaced
        // below.
        if (found != entries_.end() && found->second.contentHash == level.contentHash) return found->second.quoted;
    }
    // Content is never empty: an empty one was not read with the record.
    std::optional<LevelRecord> whole;
    if (level.content.empty()) {
        whole = source(level.id);
        if (!whole) return nullptr;
    }
    // Hash and content are taken from the same record, so a level edited since the list was read
    // is kept under its newer hash.
    const LevelRecord& read = whole ? *whole : level;
    // Reading and quoting run without the lock, so other lists are not held up. Two threads may
    // quote the same level at once; the later one replaces the entry.
    auto quoted = std::make_shared<const std::string>(QuoteJson(read.content));
    size_t size = read.contentHash.size() + quoted->size();
    std::lock_guard lock(mutex_);
    auto found = entries_.find(level.id);
    if (found != entries_.end()) {
        // Taken off before the erase, so bytes_ stays the sum over the entries held.
        bytes_ -= found->second.contentHash.size() + found->second.quoted->size();
        entries_.erase(found);
    }
    // Full: start afresh rather than track use; the lists asked for most are
    // quoted again within a few requests.
    if (bytes_ + size > maxBytes_) {
        // Replies still being written keep their strings, since they share ownership of them.
        entries_.clear();
        bytes_ = 0;
    }
    // A text larger than the whole limit is returned but not kept.
    if (size <= maxBytes_) {
        entries_.emplace(level.id, Entry{read.contentHash, quoted});
        bytes_ += size;
    }
    return quoted;
}

// For example, 86400 gives 1970-01-02T00:00:00Z.
std::string LevelCreatedAt(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string WriteLevelListReply(const std::vector<LevelRecord>& levels, QuotedContents& quoted,
                                const LevelSource& source) {
    std::vector<std::shared_ptr<const std::string>> contents;
    contents.reserve(levels.size());
    size_t size = 64;
    for (const auto& level : levels) {
        contents.push_back(quoted.Quoted(level, source));
        if (contents.back()) size += contents.back()->size() + level.playerName.size() + 200;
    }
    std::string out;
    out.reserve(size);
    out += R"({"errno":0,"errmsg":"","data":[)";
    bool first = true;
    for (size_t i = 0; i < levels.size(); ++i) {
        // contents runs parallel to levels; null marks a level that was gone when its content was
        // read.
        if (!contents[i]) continue;
        const LevelRecord& level = levels[i];
        // The comma depends on what was written, not on the index: if level 0 is skipped, level 1
        // must still open without one.
        out += first ? "{" : ",{";
        first = false;
        Member(out, "_id", level.id);
        Member(out, "playerId", level.playerId);
        Member(out, "playerName", QuoteJson(level.playerName));
        Member(out, "content", *contents[i]);
        Member(out, "likeCount", level.likeCount);
        Member(out, "challengeCount", level.challengeCount);
        Member(out, "winCount", level.winCount);
        Member(out, "createdAt", '"' + LevelCreatedAt(level.createdAt) + '"');
        Member(out, "deleted", level.deleted ? std::string("true") : std::string("false"));
        out += R"("approved":)";
        out += level.approved ? "true}" : "false}";
    }
    out += "]}";
    return out;
}

std::string WriteBoardReply(const std::vector<ServerLeaderboardConfig>& rows) {
    std::string out;
    out.reserve(64 + rows.size() * 120);
    out += R"({"errno":0,"errmsg":"","data":[)";
    for (size_t i = 0; i < rows.size(); ++i) {
        const ServerLeaderboardConfig& row = rows[i];
        out += i ? ",{" : "{";
        Member(out, "id", row.id);
        Member(out, "fi", QuoteJson(row.fi));
        Member(out, "fn", QuoteJson(row.fn));
        Member(out, "s", row.s);
        Member(out, "r", row.r);
        Member(out, "ms", row.ms);
        Member(out, "c", QuoteJson(row.c));
        Member(out, "si", row.si);
        out += R"("players":[]})";
    }
    out += "]}";
    return out;
}
