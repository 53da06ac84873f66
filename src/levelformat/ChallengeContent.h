#pragma once
#include "levelformat/LevelLayout.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

// A player-made level as it travels to and from the game server: the grid
// record the server lists (`width`, `height`, `bricks`, `hints`, kept empty by
// this game) with the board itself beside it, `layout` (a layout prefab object,
// docs/level-format.md) and `lineHints` (its solution lines, as in
// LevelConfigs.json). Readers ignore members they do not know.
struct ChallengeLine {
    glm::vec2 start{0.f};
    glm::vec2 end{0.f};
    bool operator==(const ChallengeLine&) const = default;
};

struct ChallengeLevel {
    LevelLayout layout;
    std::vector<ChallengeLine> lines;
    bool operator==(const ChallengeLevel&) const = default;
};

class ChallengeContent {
public:
    // The content text is capped well above any real board; the server refuses more.
    static constexpr size_t kMaxBytes = 64 * 1024;
    static constexpr size_t kMaxLines = 10;

    // The compact JSON text sent as a level's `content`.
    static std::string Write(const ChallengeLevel& level);
    // Reads and checks content: JSON within kMaxBytes, a layout that parses and
    // holds a playable board (LevelFormat::Faults), 1..kMaxLines lines of two
    // distinct points each. Throws LevelFormatError naming `source` and why.
    static ChallengeLevel Read(const std::string& text, const std::string& source);
};
