#pragma once
#include "levelcheck/BoardSimulation.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

// A player who draws random lines: half of them long strokes across the
// screen through a random point of the board, half segments between two random
// points, all between the top bar and the buttons. Refused lines and lines
// that cut nothing are drawn again, as a player would.
class RandomPlayer {
public:
    static constexpr int kTriesPerLine = 40;

    explicit RandomPlayer(std::uint64_t seed) : rng_(seed) {}

    std::pair<glm::vec2, glm::vec2> RandomLine();
    // One attempt of `lines` counted lines from the board as laid out; the
    // counted lines go to `drawn` when given.
    bool Attempt(BoardSimulation& board, int lines, std::vector<std::pair<glm::vec2, glm::vec2>>* drawn = nullptr);
    // The share of `attempts` attempts that win.
    double WinShare(BoardSimulation& board, int lines, int attempts);

    struct ReplacedShare {
        int verdicts = 0;  // attempts whose every line counted
        int wins = 0;
        double share() const { return verdicts > 0 ? static_cast<double>(wins) / verdicts : 0.0; }
    };
    // The solution drawn with line `replaced` swapped for a random counted
    // line: how often that still wins. An attempt where a later solution line
    // no longer counts reaches no verdict.
    ReplacedShare ShareWithLineReplaced(BoardSimulation& board, const std::vector<std::pair<glm::vec2, glm::vec2>>& solution,
                                        size_t replaced, int attempts);

private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    std::mt19937_64 rng_;
};
