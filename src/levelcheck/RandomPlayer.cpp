/*
 * Estimates how easily a board falls to chance by drawing random lines on a BoardSimulation until
 * they count. Attempt plays a whole board at random and WinShare averages it;
 * ShareWithLineReplaced plays the known solution with one line made random. They share a single
 * generator, so a result depends on the seed and on the draws made before it. The board passed in
 * is reset at the start of each attempt and left as the last one ended.
 */
#include "levelcheck/RandomPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A line starts and ends off the controls (a touch on one draws nothing); the
// long strokes go through the board.
constexpr float kViewX = LevelLayout::kScreenHalfWidth, kViewY = LevelLayout::kScreenHalfHeight;
// Smaller than the view on both axes, so a point picked here has room to the screen's edge in each
// direction.
constexpr float kBoardX = 3.3f, kBoardY = 4.0f;

// How far from p along the unit direction d the screen's edge lies.
float ToEdge(glm::vec2 p, glm::vec2 d) {
    // The nearest of the edges ahead wins: from (0,0) along (0.6, 0.8) the side is 3.6 / 0.6 = 6
    // away and the top 4.6 / 0.8 = 5.75, so 5.75. Components near zero are skipped to avoid
    // dividing by them; a unit direction always has one large enough.
    float t = std::numeric_limits<float>::max();
    if (d.x > 1e-6f) t = std::min(t, (kViewX - p.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (-kViewX - p.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (kViewY - p.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (-kViewY - p.y) / d.y);
    return t;
}

}  // namespace

std::pair<glm::vec2, glm::vec2> RandomPlayer::RandomLine() {
    if (Uniform(0.f, 1.f) < 0.5f) {
        glm::vec2 p(Uniform(-kViewX, kViewX), Uniform(-kViewY, kViewY));
        glm::vec2 q(Uniform(-kViewX, kViewX), Uniform(-kViewY, kViewY));
        return {p, q};
    }
    glm::vec2 through(Uniform(-kBoardX, kBoardX), Uniform(-kBoardY, kBoardY));
    // Half a turn covers all strokes, because the line runs both ways from the point.
    float angle = Uniform(0.f, 3.14159265f);
    glm::vec2 d(std::cos(angle), std::sin(angle));
    // Run to the screen's edge both ways.
    return {through - d * ToEdge(through, -d), through + d * ToEdge(through, d)};
}

// Gives up as a loss when one line finds no counted draw within kTriesPerLine tries. Lines are
// appended to drawn, which is not cleared, and those of a lost attempt stay in it.
bool RandomPlayer::Attempt(BoardSimulation& board, int lines, std::vector<std::pair<glm::vec2, glm::vec2>>* drawn) {
    board.Reset();
    for (int line = 0; line < lines; ++line) {
        bool counted = false;
        for (int t = 0; t < kTriesPerLine && !counted; ++t) {
            auto [a, b] = RandomLine();
            counted = board.Draw(a, b) == BoardSimulation::LineResult::Counted;
            if (counted && drawn) drawn->push_back({a, b});
        }
        if (!counted) return false;
    }
    return board.Won();
}

double RandomPlayer::WinShare(BoardSimulation& board, int lines, int attempts) {
    if (attempts <= 0) return 0.0;
    int wins = 0;
    // An attempt that ran out of tries counts as a loss here, whereas ShareWithLineReplaced leaves
    // it out of its total.
    for (int i = 0; i < attempts; ++i) wins += Attempt(board, lines) ? 1 : 0;
    return static_cast<double>(wins) / attempts;
}

RandomPlayer::ReplacedShare RandomPlayer::ShareWithLineReplaced(BoardSimulation& board,
                                                                const std::vector<std::pair<glm::vec2, glm::vec2>>& solution,
                                                                size_t replaced, int attempts) {
    ReplacedShare out;
    for (int i = 0; i < attempts; ++i) {
        board.Reset();
        bool verdict = true;
        for (size_t line = 0; line < solution.size() && verdict; ++line) {
            if (line != replaced) {
                // Earlier random cuts shift the board, so a fixed line may now touch an actor or
                // miss the ground; the attempt then ends.
                verdict = board.Draw(solution[line].first, solution[line].second) == BoardSimulation::LineResult::Counted;
                continue;
            }
            bool counted = false;
            for (int t = 0; t < kTriesPerLine && !counted; ++t) {
                auto [a, b] = RandomLine();
                counted = board.Draw(a, b) == BoardSimulation::LineResult::Counted;
            }
            verdict = counted;
        }
        // Dropped attempts enter neither count: 600 attempts with 100 dropped and 50 wins give 50
        // / 500 = 10 %.
        if (!verdict) continue;
        ++out.verdicts;
        out.wins += board.Won() ? 1 : 0;
    }
    return out;
}
