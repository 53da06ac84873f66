#pragma once
#include "levelcheck/BoardLayout.h"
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
    bool ok() const { return failures.empty(); }
};

// Proves a level sound and solvable with the game's own rules: the layout is
// valid, the uncut board loses, the solution lines win, and random lines win
// only so often.
class LevelChecker {
public:
    struct Options {
        int attempts = 3000;
        std::uint64_t seed = 1;
    };

    // The board must fit the view between the top bar and the buttons.
    static constexpr float kBoardHalfWidth = 3.35f, kBoardHalfHeight = 4.05f;
    // How far inside its piece an actor's centre must stand.
    static constexpr float kFooting = 0.4f;

    static LevelReport Check(const LevelConfig& level, const BoardLayout& layout, const Options& options);
    // Loads the level's shipped layout the way the game does.
    static BoardLayout LoadLayout(int levelId);

    static void CheckLayout(const BoardLayout& layout, std::vector<std::string>& failures);
    static void CheckSolution(const LevelConfig& level, const BoardLayout& layout, LevelReport& report);
};
