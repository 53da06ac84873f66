#pragma once
#include "levelformat/LevelLayout.h"
#include "progression/ConfigRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// What the checker found in one level.
struct LevelReport {
    int id = 0;
    int lines = 0;
    std::vector<std::string> failures;
    double winShare = 0.0;          // random attempts that win
    float hintClearance = 0.f;      // closest a hint line comes to an actor's collider
    // Per solution line: the share of attempts that still win with that line
    // drawn at random instead (the others as solved). Empty for a one-line level.
    std::vector<double> replacedLineShares;
    // Solution lines (from 1) a random line replaces too often: the level does
    // not need them. Each is also a failure.
    std::vector<int> idleLines;
    std::vector<std::string> idleLineReasons;
    // At the start, pictures that overlap or reach past their piece (ActorPictures); failures too.
    std::vector<std::string> pictureFaults;
    bool ok() const { return failures.empty(); }
    bool everyLineMatters() const { return idleLines.empty(); }
};

// Proves a level sound and solvable with the game's own rules: the layout is
// playable (LevelFormat::Faults), the uncut board loses, the solution lines win and each
// of them matters, the pictures stand clear at the start, and random lines win only so often.
class LevelChecker {
public:
    struct Options {
        int attempts = 3000;
        int replacedLineAttempts = 600;  // 0: skip the every-line-matters measure
        std::uint64_t seed = 1;
    };

    static LevelReport Check(const LevelConfig& level, const LevelLayout& layout, const Options& options);
    // The level's shipped layout, read but not judged (LevelFormatError when it cannot be read).
    static LevelLayout LoadLayout(int levelId);

    static void CheckSolution(const LevelConfig& level, const LevelLayout& layout, LevelReport& report);
    // A solution line that a random line replaces too often is not needed. A
    // level of one line is left to its random-win share, which is the same measure.
    static constexpr double kMaxReplacedLineShare = 0.20;
    static void CheckEveryLineMatters(const LevelConfig& level, const LevelLayout& layout, const Options& options,
                                      LevelReport& report);
};
