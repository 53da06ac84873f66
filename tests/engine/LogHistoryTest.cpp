// The log's history, which `expect-log` searches: recent lines, bounded.
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Log;

TEST(LogHistory, KeepsTheMostRecentLinesAndNoMore) {
    Log::SetConsoleLevelQuiet(true);
    // The history belongs to the whole process, so lines from earlier tests must go before
    // counting.
    Log::ClearHistory();
    const int extra = 500;
    // With 500 lines too many, 0 to 499 must have gone and 500 is the oldest left.
    const int total = static_cast<int>(Log::kHistoryLines) + extra;
    for (int i = 0; i < total; ++i) Log::Info("history line " + std::to_string(i) + ".");
    EXPECT_EQ(Log::HistorySize(), Log::kHistoryLines);
    EXPECT_FALSE(Log::HasLineContaining("history line 0."));
    EXPECT_FALSE(Log::HasLineContaining("history line " + std::to_string(extra - 1) + "."));
    EXPECT_TRUE(Log::HasLineContaining("history line " + std::to_string(extra) + "."));
    EXPECT_TRUE(Log::HasLineContaining("history line " + std::to_string(total - 1) + "."));

    // A huge line is kept only in part.
    Log::Info("huge:" + std::string(1 << 20, 'x') + ":end");
    EXPECT_TRUE(Log::HasLineContaining("huge:xxx"));
    EXPECT_FALSE(Log::HasLineContaining(":end"));
    Log::ClearHistory();
}

}  // namespace
