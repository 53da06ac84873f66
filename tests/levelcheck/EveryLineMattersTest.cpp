// Every solution line of a level must matter: a line that a random line can
// replace and still win most of the time is one the level does not need, and
// the level fails.
#include "levelcheck/LevelChecker.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct LineCase {
    const char* name;
    std::vector<LevelActor> actors;
    std::vector<std::array<float, 4>> lines;
    std::vector<int> idle;  // the lines that hardly matter
};

LevelConfig WithLines(const std::vector<std::array<float, 4>>& lines) {
    LevelConfig c;
    c.id = 1;
    for (auto& l : lines) {
        LineHint h;
        h.points = {PointPos::Stored(l[0], l[1]), PointPos::Stored(l[2], l[3])};
        c.lineHints.push_back(h);
    }
    return c;
}

TEST(EveryLineMatters, FlagsTheLinesARandomOneReplaces) {
    // Close together: a random line rarely passes between them untouched, so
    // the line that parts them is plainly needed whatever the draws.
    const std::vector<LevelActor> wolfAndPig = {{"Wolf1", PlayerType::Wolf, {-0.45f, 0}},
                                                {"Pig1", PlayerType::Pig, {0.45f, 0}}};
    const std::vector<LevelActor> wolfBetweenPigs = {{"Pig1", PlayerType::Pig, {-1.1f, 0}},
                                                     {"Wolf1", PlayerType::Wolf, {0, 0}},
                                                     {"Pig2", PlayerType::Pig, {1.1f, 0}}};
    const std::vector<LineCase> cases = {
        // Once the middle line has parted them, any cut wins: the second line is spare.
        {"a spare last line", wolfAndPig, {{0, 3, 0, -3}, {-3, 1.6f, 3, 1.6f}}, {2}},
        {"a spare first line", wolfAndPig, {{-3, 1.6f, 3, 1.6f}, {0, 3, 0, -3}}, {1}},
        // Each pig needs its own narrow cut beside the wolf.
        {"two needed lines", wolfBetweenPigs, {{-0.55f, 3, -0.55f, -3}, {0.55f, 3, 0.55f, -3}}, {}},
        // One line: its random replacement is the random-win share, judged by band.
        {"one line", wolfAndPig, {{0, 3, 0, -3}}, {}},
    };
    LevelChecker::Options options;
    options.attempts = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelLayout layout;
        layout.pieces.push_back({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
        layout.actors = c.actors;
        LevelReport r = LevelChecker::Check(WithLines(c.lines), layout, options);
        EXPECT_EQ(r.failures, r.idleLineReasons);  // a spare line fails the level, and only that
        EXPECT_EQ(r.idleLines, c.idle);
        EXPECT_EQ(r.idleLineReasons.size(), c.idle.size());
        EXPECT_EQ(r.everyLineMatters(), c.idle.empty());
        EXPECT_EQ(r.replacedLineShares.size(), c.lines.size() < 2 ? 0u : c.lines.size());
        for (int line : c.idle) EXPECT_GT(r.replacedLineShares[line - 1], LevelChecker::kMaxReplacedLineShare);
    }
}

}  // namespace
