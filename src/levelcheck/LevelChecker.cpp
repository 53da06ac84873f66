/*
 * Judges one level in stages, each relying on the one before: layout faults, then the solution
 * lines replayed on a BoardSimulation, then random play through RandomPlayer. Check stops after
 * the first or second stage if it left failures, because the later measures assume a sound layout
 * and two-point lines that win. Findings collect in one LevelReport, whose failures list decides
 * ok().
 */
#include "levelcheck/LevelChecker.h"

#include "levelcheck/ActorPictures.h"
#include "levelcheck/BoardSimulation.h"
#include "levelcheck/RandomPlayer.h"
#include "levelformat/LevelFormat.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

// Draws the hints in order on one board, so each is tested against pieces already moved by the
// earlier ones. A line that is malformed, refused or cuts nothing ends the check, since the board
// after it would mean nothing.
void LevelChecker::CheckSolution(const LevelConfig& level, const LevelLayout& layout, LevelReport& report) {
    auto& failures = report.failures;
    if (level.lineHints.empty()) {
        failures.push_back("the level has no solution lines");
        return;
    }
    BoardSimulation board(layout);
    if (board.Won()) failures.push_back("the uncut board already wins: the level needs no lines");
    // Starts above any real clearance so that the first line replaces it.
    report.hintClearance = 1e9f;
    int n = 0;
    for (const auto& hint : level.lineHints) {
        ++n;
        if (hint.points.size() != 2) {
            failures.push_back(fmt::format("solution line {} has {} points, not two", n, hint.points.size()));
            return;
        }
        glm::vec2 a(hint.points[0].x, hint.points[0].y), b(hint.points[1].x, hint.points[1].y);
        // Clearance and Blocker must be asked before Draw, which moves the actors when the line
        // counts.
        report.hintClearance = std::min(report.hintClearance, board.Clearance(a, b));
        int blocker = board.Blocker(a, b);
        auto result = board.Draw(a, b);
        if (result == BoardSimulation::LineResult::Refused) {
            // Draw refuses exactly when Blocker finds an actor on the same board, so the index is
            // valid here.
            const LevelActor& who = layout.actors[blocker];
            failures.push_back(fmt::format("solution line {} touches {} ({}), so it is refused", n, who.name, KindName(who.type)));
            return;
        }
        if (result == BoardSimulation::LineResult::CutNothing) {
            failures.push_back(fmt::format("solution line {} cuts no ground piece, so it does not count", n));
            return;
        }
    }
    // Pieces slide as lines are drawn: the solved board must still read whole on screen.
    for (auto& piece : board.pieces())
        for (auto& p : piece.outline)
            if (std::fabs(p.x) > LevelLayout::kScreenHalfWidth || std::fabs(p.y) > LevelLayout::kScreenHalfHeight) {
                failures.push_back(fmt::format("after the solution a piece reaches ({:.2f}, {:.2f}), off the screen", p.x, p.y));
                // One point off the screen is enough; the win test below is then skipped.
                return;
            }
    auto failing = board.FailingPieces();
    if (!failing.empty()) {
        // Names the actors standing on losing pieces. A losing piece without actors still counts
        // in the number but adds no name.
        std::string who;
        for (size_t i = 0; i < layout.actors.size(); ++i)
            if (std::find(failing.begin(), failing.end(), board.PieceOf(static_cast<int>(i))) != failing.end())
                who += (who.empty() ? "" : ", ") + layout.actors[i].name;
        failures.push_back(fmt::format("the solution lines do not win: {} piece(s) lose ({})", failing.size(), who));
    }
}

void LevelChecker::CheckEveryLineMatters(const LevelConfig& level, const LevelLayout& layout, const Options& options,
                                         LevelReport& report) {
    // With fewer than two lines there are no others to hold fixed, and zero attempts switches the
    // measure off.
    if (level.lineHints.size() < 2 || options.replacedLineAttempts <= 0) return;
    std::vector<std::pair<glm::vec2, glm::vec2>> solution;
    // Reads two points per hint unchecked; CheckSolution has to have passed first.
    for (const auto& hint : level.lineHints)
        solution.push_back({{hint.points[0].x, hint.points[0].y}, {hint.points[1].x, hint.points[1].y}});
    BoardSimulation board(layout);
    // Mixes seed and level id differently from Check, so the two measures draw from different
    // streams. With seed 1 and level 2 this gives 31 + 209458 = 209489, against 1 + 15838 = 15839
    // there.
    RandomPlayer player(options.seed * 31u + static_cast<std::uint64_t>(level.id) * 104729u);
    for (size_t i = 0; i < solution.size(); ++i) {
        auto share = player.ShareWithLineReplaced(board, solution, i, options.replacedLineAttempts);
        report.replacedLineShares.push_back(share.share());
        // The limit itself passes: of 500 verdicts, 100 wins are 20 % and fine, 120 wins are 24 %
        // and mark the line idle. Without verdicts there is nothing to judge, and the share is
        // recorded as 0.
        if (share.verdicts > 0 && share.share() > kMaxReplacedLineShare) {
            report.idleLines.push_back(static_cast<int>(i) + 1);
            report.idleLineReasons.push_back(fmt::format(
                "solution line {} hardly matters: with it drawn at random {:.1f} % of {} attempts still win", i + 1,
                100 * share.share(), share.verdicts));
        }
    }
}

// Runs the cheap checks first and the thousands of random attempts last. On an early return
// winShare stays 0 and the replaced-line lists stay empty, which then means not measured.
LevelReport LevelChecker::Check(const LevelConfig& level, const LevelLayout& layout, const Options& options) {
    LevelReport report;
    report.id = level.id;
    report.lines = static_cast<int>(level.lineHints.size());
    report.failures = LevelFormat::Faults(layout);
    if (!report.ok()) return report;
    // Held back until the end, so that a picture fault does not stop the solution and random
    // measures from running.
    report.pictureFaults = ActorPictures::Faults(layout);
    CheckSolution(level, layout, report);
    if (!report.ok()) return report;
    BoardSimulation board(layout);
    RandomPlayer player(options.seed + static_cast<std::uint64_t>(level.id) * 7919u);
    // Random attempts get as many counted lines as the solution has, so the share compares like
    // with like.
    report.winShare = player.WinShare(board, report.lines, options.attempts);
    CheckEveryLineMatters(level, layout, options, report);
    // A level that a spare line also wins, or whose first frame does not read, is not shipped.
    report.failures.insert(report.failures.end(), report.idleLineReasons.begin(), report.idleLineReasons.end());
    report.failures.insert(report.failures.end(), report.pictureFaults.begin(), report.pictureFaults.end());
    return report;
}

LevelLayout LevelChecker::LoadLayout(int levelId) {
    std::string file;
    std::string text = LevelFormat::ReadLayoutText(levelId, &file);
    return LevelFormat::Parse(text, file);
}
