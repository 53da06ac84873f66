// The server writes its list replies by hand, with each level's content
// quoted once and kept: the bytes must stay those of the client's own records.
#include "api/ListReplies.h"
#include "online/ServerRecords.h"

#include <gtest/gtest.h>

namespace {

LevelRecord Level(int32_t id, std::string name, std::string content) {
    LevelRecord level;
    level.id = id;
    level.playerId = id * 10 + 1;
    level.playerName = std::move(name);
    level.content = std::move(content);
    level.likeCount = id * 3;
    level.challengeCount = id * 7;
    level.winCount = id * 2;
    level.createdAt = 1766534400 + id;
    level.approved = id % 2 == 1;
    level.deleted = id % 3 == 0;
    return level;
}

std::string AsRecords(const std::vector<LevelRecord>& levels) {
    FetchLevelsResult result;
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
    const std::vector<std::vector<LevelRecord>> lists = {
        {},
        {Level(1, "Ana", R"({"layout":{"pieces":[]},"lineHints":[]})")},
        {Level(2, "say \"hi\" \\ back", "{\"a\":\"tab\\there\",\n\t\"b\":\"\\u0001\"}\r\n"),
         Level(3, "狼と豚 🐺", R"({"name":"ブタ","x":-1.5e-3})"), Level(4, std::string("bad \xff\xfe byte"), "{}"),
         Level(5, std::string("ctl \x01\x1f"), std::string(70000, ' ') + "{}")},
    };
    for (const auto& levels : lists) {
        QuotedContents quoted;
        EXPECT_EQ(WriteLevelListReply(levels, quoted), AsRecords(levels)) << levels.size() << " levels";
        EXPECT_EQ(WriteLevelListReply(levels, quoted), AsRecords(levels)) << "again, from the kept quotes";
    }
}

TEST(LevelListReply, AnEditedLevelAndAFullCacheAreQuotedAfresh) {
    QuotedContents quoted(300);  // room for about one level's quote
    std::vector<LevelRecord> levels = {Level(1, "a", R"({"v":1,"pad":")" + std::string(80, 'x') + "\"}"),
                                       Level(2, "b", R"({"v":2,"pad":")" + std::string(80, 'y') + "\"}")};
    EXPECT_EQ(WriteLevelListReply(levels, quoted), AsRecords(levels));
    levels[0].content = R"({"v":"edited"})";
    EXPECT_EQ(WriteLevelListReply(levels, quoted), AsRecords(levels));
    levels.push_back(Level(7, "c", std::string(400, ' ') + "{}"));  // larger than the cache: quoted, never kept
    EXPECT_EQ(WriteLevelListReply(levels, quoted), AsRecords(levels));
    EXPECT_EQ(WriteLevelListReply(levels, quoted), AsRecords(levels));
}

TEST(BoardReply, WritesTheBytesOfTheClientsOwnRecords) {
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
