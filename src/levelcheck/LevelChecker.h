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
    // drawn at random instead (the others as solved).
    std::vector<double> replacedLineShares;
    bool ok() const { return failures.empty(); }
};

// Proves a level sound and solvable with the game's own rules: the layout is
// playable (LevelFormat::Faults), the uncut board loses, the solution lines win, and random lines win
// only so often.
class LevelChecker {
public:
    struct Options {
        int attempts = 3000;
        int replacedLineAttempts = 600;
        std::uint64_t seed = 1;
    };

    static LevelReport Check(const LevelConfig& level, const LevelLayout& layout, const Options& options);
    // The level's shipped layout, read but not judged (LevelFormatError when it cannot be read).
    static LevelLayout LoadLayout(int levelId);

    static void CheckSolution(const LevelConfig& level, const LevelLayout& layout, LevelReport& report);
    // A solution line that a random line replaces too often is not needed.
    static constexpr double kMaxReplacedLineShare = 0.20;
    static void CheckEveryLineMatters(const LevelConfig& level, const LevelLayout& layout, const Options& options,
                                      LevelReport& report);
};
