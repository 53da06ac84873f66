// The server writes its list replies by hand, with each level's content
// quoted once and kept: the bytes must stay those of the client's own records.
#include "api/ListReplies.h"
#include "online/ServerRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Compares hand-written replies byte for byte with what ToReply makes of the client's record
// types. Level makes stored records with predictable values, AsRecords turns them into the
// expected reply, and WriteLevelListReply makes the actual one, with a QuotedContents cache and a
// LevelSource to ask for content that a row lacks. The level cases write more than once with the
// same cache, so replies from kept quotes are compared too, and one counts the source's calls. The
// board case makes the same comparison with neither cache nor source.
LevelRecord Level(int32_t id, std::string name, std::string content) {
    LevelRecord level;
    level.id = id;
    level.playerId = id * 10 + 1;
    level.playerName = std::move(name);
    // Has to come before the next line, which moves the text out of content.
    level.contentHash = std::to_string(std::hash<std::string>{}(content));  // stands for the SHA-1
    level.content = std::move(content);
    // Different factors make swapped fields show: level 2 gets 6 likes, 14 challenges and 4 wins.
    level.likeCount = id * 3;
    level.challengeCount = id * 7;
    level.winCount = id * 2;
    level.createdAt = 1766534400 + id;
    // The id picks the flags, so a list mixes them: 1 is approved, 2 is neither, 3 is both
    // approved and deleted.
    level.approved = id % 2 == 1;
    level.deleted = id % 3 == 0;
    return level;
}

// Records that carry their content need no source.
const LevelSource kNoSource = [](int32_t id) -> std::optional<LevelRecord> {
    // ADD_FAILURE marks the test as failed but lets it go on, so the writer still needs an answer
    // and gets the one for a level that is gone.
    ADD_FAILURE() << "level " << id << " was read again";
    return std::nullopt;
};

std::string AsRecords(const std::vector<LevelRecord>& levels) {
    FetchLevelsResult result;
    // Set even for no levels, so the expected reply then has an empty list and not missing data.
    result.data = std::make_shared<std::vector<ServerLevelConfig>>();
    for (const auto& level : levels) {
        ServerLevelConfig c;
        c._id = level.id;
        c.playerId = level.playerId;
        c.playerName = level.playerName;
        c.content = level.content;
        c.likeCount = level.likeCount;
        c.challengeCount = level.challengeCount;
        c.winCount = level.winCount;
        c.createdAt = LevelCreatedAt(level.createdAt);
        c.deleted = level.deleted;
        c.approved = level.approved;
        result.data->push_back(c);
    }
    return ToReply(result);
}

TEST(LevelListReply, WritesTheBytesOfTheClientsOwnRecords) {
    // The texts cover what quoting can get wrong: quotes and backslashes, tabs and line ends,
    // multibyte characters, bytes that are not valid UTF-8, control characters, and a content of
    // 70002 bytes.
    const std::vector<std::vector<LevelRecord>> lists = {
        {},
        {Level(1, "Ana", R"({"layout":{"pieces":[]},"lineHints":[]})")},
        {Level(2, "say \"hi\" \\ back", "{\"a\":\"tab\\there\",\n\t\"b\":\"\\u0001\"}\r\n"),
         Level(3, "狼と豚 🐺", R"({"name":"ブタ","x":-1.5e-3})"), Level(4, std::string("bad \xff\xfe byte"), "{}"),
         Level(5, std::string("ctl \x01\x1f"), std::string(70000, ' ') + "{}")},
    };
    for (const auto& levels : lists) {
        // A new cache for each list, so the first reply has to quote every content itself.
        QuotedContents quoted;
        EXPECT_EQ(WriteLevelListReply(levels, quoted, kNoSource), AsRecords(levels)) << levels.size() << " levels";
        EXPECT_EQ(WriteLevelListReply(levels, quoted, kNoSource), AsRecords(levels)) << "again, from the kept quotes";
    }
}

TEST(LevelListReply, AnEditedLevelAndAFullCacheAreQuotedAfresh) {
    QuotedContents quoted(300);  // room for about one level's quote
    // Both contents have the same length and differ in their text, so a quote served for the wrong
    // level shows in the comparison.
    std::vector<LevelRecord> levels = {Level(1, "a", R"({"v":1,"pad":")" + std::string(80, 'x') + "\"}"),
                                       Level(2, "b", R"({"v":2,"pad":")" + std::string(80, 'y') + "\"}")};
    EXPECT_EQ(WriteLevelListReply(levels, quoted, kNoSource), AsRecords(levels));
    // The id stays 1 while the content, and with it contentHash, changes: a quote looked up by id
    // alone would be the old one.
    levels[0] = Level(1, "a", R"({"v":"edited"})");
    EXPECT_EQ(WriteLevelListReply(levels, quoted, kNoSource), AsRecords(levels));
    levels.push_back(Level(7, "c", std::string(400, ' ') + "{}"));  // larger than the cache: quoted, never kept
    EXPECT_EQ(WriteLevelListReply(levels, quoted, kNoSource), AsRecords(levels));
    EXPECT_EQ(WriteLevelListReply(levels, quoted, kNoSource), AsRecords(levels));
}

// A public list is read without the content: each level's is read once,
// again after an edit, and a level gone by then is left out.
TEST(LevelListReply, ContentLeftOutOfAListIsReadOnceAndAgainAfterAnEdit) {
    std::map<int32_t, LevelRecord> stored = {{1, Level(1, "a", R"({"v":1})")}, {2, Level(2, "b", R"({"v":2})")},
                                             {3, Level(3, "c", R"({"v":3})")}};
    std::map<int32_t, int> reads;
    LevelSource source = [&](int32_t id) -> std::optional<LevelRecord> {
        // Counted before the lookup, so asking for a level that is gone counts as a read too.
        ++reads[id];
        auto found = stored.find(id);
        return found == stored.end() ? std::nullopt : std::optional(found->second);
    };
    auto listed = [&] {
        std::vector<LevelRecord> rows;
        // Bound by value, so clearing the content leaves the stored record whole. contentHash
        // stays in the row, and after the edit below it is the only field there that tells the new
        // level 2 from the old.
        for (auto [id, level] : stored) {
            level.content.clear();
            rows.push_back(level);
        }
        return rows;
    };
    auto whole = [&] {
        std::vector<LevelRecord> rows;
        for (const auto& [id, level] : stored) rows.push_back(level);
        return rows;
    };
    QuotedContents quoted;
    EXPECT_EQ(WriteLevelListReply(listed(), quoted, source), AsRecords(whole()));
    EXPECT_EQ(WriteLevelListReply(listed(), quoted, source), AsRecords(whole()));
    // Two replies, yet one read for each level: the second came from the cache.
    EXPECT_EQ(reads, (std::map<int32_t, int>{{1, 1}, {2, 1}, {3, 1}}));

    stored[2] = Level(2, "b", R"({"v":"edited"})");
    EXPECT_EQ(WriteLevelListReply(listed(), quoted, source), AsRecords(whole()));
    EXPECT_EQ(reads[2], 2);

    auto rows = listed();
    rows.push_back(Level(9, "gone", "{}"));
    // With its content in place the row would need no read; cleared, it makes the writer ask the
    // source, which has no level 9.
    rows.back().content.clear();
    EXPECT_EQ(WriteLevelListReply(rows, quoted, source), AsRecords(whole())) << "level 9 went before it was read";
}

TEST(BoardReply, WritesTheBytesOfTheClientsOwnRecords) {
    // The ids mix empty and filled fields: odd ones leave fi empty, 2 gets fi "fb2" and ms 17, and
    // 4 gets si 0.
    auto row = [](int32_t id, std::string name, std::string country) {
        ServerLeaderboardConfig c;
        c.id = id;
        c.fi = id % 2 ? "" : "fb" + std::to_string(id);
        c.fn = std::move(name);
        c.s = 300 - id;
        c.r = id;
        c.ms = id == 2 ? 17 : 0;
        c.c = std::move(country);
        c.si = id % 4;
        return c;
    };
    const std::vector<std::vector<ServerLeaderboardConfig>> boards = {
        {},
        {row(1, "Ana", "US")},
        {row(2, "", ""), row(3, "say \"hi\" \\", "CN"), row(4, "狼 🐺", "JP"), row(5, std::string("bad \xff"), "x\ty")},
    };
    for (const auto& rows : boards) {
        FetchLeaderboardResult result;
        result.data = std::make_shared<std::vector<ServerLeaderboardConfig>>(rows);
        EXPECT_EQ(WriteBoardReply(rows), ToReply(result)) << rows.size() << " rows";
    }
}

}  // namespace
