#include "levelcheck/LevelChecker.h"

#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/LevelComponent.h"
#include "levelcheck/BoardSimulation.h"
#include "levelcheck/RandomPlayer.h"
#include "progression/LevelsMan.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

using engine::Physics2D;

namespace {

const char* KindName(PlayerType t) {
    switch (t) {
        case PlayerType::Wolf: return "wolf";
        case PlayerType::Pig: return "pig";
        case PlayerType::Grass: return "grass";
    }
    return "actor";
}

double SignedArea(const std::vector<glm::vec2>& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return a / 2;
}

double Cross(glm::dvec2 o, glm::dvec2 a, glm::dvec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Segments pq and rs cross at a point inside both.
bool SegmentsCross(glm::dvec2 p, glm::dvec2 q, glm::dvec2 r, glm::dvec2 s) {
    double d1 = Cross(r, s, p), d2 = Cross(r, s, q), d3 = Cross(p, q, r), d4 = Cross(p, q, s);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Segments pq and rs share a point, touching included.
bool SegmentsMeet(glm::dvec2 p, glm::dvec2 q, glm::dvec2 r, glm::dvec2 s) {
    if (SegmentsCross(p, q, r, s)) return true;
    double d1 = Cross(r, s, p), d2 = Cross(r, s, q), d3 = Cross(p, q, r), d4 = Cross(p, q, s);
    auto on = [](glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, double d) {
        return d == 0 && std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
               c.y <= std::max(a.y, b.y);
    };
    return on(r, s, p, d1) || on(r, s, q, d2) || on(p, q, r, d3) || on(p, q, s, d4);
}

// Why the outline is not a simple counter-clockwise polygon, or "".
std::string OutlineFault(const std::vector<glm::vec2>& poly) {
    size_t n = poly.size();
    if (n < 3) return "has fewer than three points";
    for (auto& p : poly)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "has a point that is not a number";
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (poly[i] == poly[j]) return fmt::format("repeats the point ({}, {})", poly[i].x, poly[i].y);
            if (adjacent) continue;
            if (SegmentsMeet(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n]))
                return fmt::format("crosses itself (edges {} and {})", i + 1, j + 1);
        }
    double area = SignedArea(poly);
    if (std::fabs(area) < 1e-4) return "has no area";
    if (area < 0) return "runs clockwise";
    return "";
}

bool OutlinesOverlap(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    for (auto& p : a)
        if (Physics2D::PointInPolygon(p, b) == 1) return true;
    for (auto& p : b)
        if (Physics2D::PointInPolygon(p, a) == 1) return true;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (SegmentsCross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    return false;
}

bool OnBoard(glm::vec2 p, float margin = 0.f) {
    return std::fabs(p.x) + margin <= LevelChecker::kBoardHalfWidth &&
           std::fabs(p.y) + margin <= LevelChecker::kBoardHalfHeight;
}

}  // namespace

void LevelChecker::CheckLayout(const BoardLayout& layout, std::vector<std::string>& failures) {
    if (layout.pieces.empty()) failures.push_back("the layout has no ground");
    bool outlinesSound = true;
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        auto fault = OutlineFault(layout.pieces[i]);
        if (!fault.empty()) {
            failures.push_back(fmt::format("ground piece {} {}", i + 1, fault));
            outlinesSound = false;
            continue;
        }
        for (auto& p : layout.pieces[i])
            if (!OnBoard(p)) {
                failures.push_back(fmt::format("ground piece {} reaches ({:.2f}, {:.2f}), off the board", i + 1, p.x, p.y));
                break;
            }
    }
    if (!outlinesSound) return;
    for (size_t i = 0; i < layout.pieces.size(); ++i)
        for (size_t j = i + 1; j < layout.pieces.size(); ++j)
            if (OutlinesOverlap(layout.pieces[i], layout.pieces[j]))
                failures.push_back(fmt::format("ground pieces {} and {} overlap", i + 1, j + 1));
    if (layout.actors.empty()) failures.push_back("the layout has no wolves, pigs or grass");
    for (size_t i = 0; i < layout.actors.size(); ++i) {
        const BoardActor& a = layout.actors[i];
        int on = 0;
        float footing = 0.f;
        for (auto& piece : layout.pieces)
            if (Physics2D::PointInPolygon(a.position, piece) == 1) {
                ++on;
                footing = Physics2D::DistanceToOutline(a.position, piece);
            }
        if (on == 0)
            failures.push_back(fmt::format("{} ({}) at ({:.2f}, {:.2f}) stands on no ground piece", a.name, KindName(a.type),
                                           a.position.x, a.position.y));
        else if (footing < kFooting - 1e-3f)
            failures.push_back(fmt::format("{} ({}) stands {:.2f} from the edge of its piece (needs {:.2f})", a.name,
                                           KindName(a.type), footing, kFooting));
        for (size_t j = i + 1; j < layout.actors.size(); ++j) {
            const BoardActor& b = layout.actors[j];
            float gap = glm::length(a.position - b.position) - a.radius - b.radius;
            if (gap < 0.f) failures.push_back(fmt::format("{} and {} overlap", a.name, b.name));
        }
    }
    if (layout.diamond && !OnBoard(*layout.diamond, layout.diamondRadius))
        failures.push_back("the diamond lies off the board");
}

void LevelChecker::CheckSolution(const LevelConfig& level, const BoardLayout& layout, LevelReport& report) {
    auto& failures = report.failures;
    if (level.lineHints.empty()) {
        failures.push_back("the level has no solution lines");
        return;
    }
    BoardSimulation board(layout);
    if (board.Won()) failures.push_back("the uncut board already wins: the level needs no lines");
    report.hintClearance = 1e9f;
    int n = 0;
    for (const auto& hint : level.lineHints) {
        ++n;
        if (hint.points.size() != 2) {
            failures.push_back(fmt::format("solution line {} has {} points, not two", n, hint.points.size()));
            return;
        }
        glm::vec2 a(hint.points[0].x, hint.points[0].y), b(hint.points[1].x, hint.points[1].y);
        report.hintClearance = std::min(report.hintClearance, board.Clearance(a, b));
        int blocker = board.Blocker(a, b);
        auto result = board.Draw(a, b);
        if (result == BoardSimulation::LineResult::Refused) {
            const BoardActor& who = layout.actors[blocker];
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
            if (std::fabs(p.x) > BoardLayout::kScreenHalfWidth || std::fabs(p.y) > BoardLayout::kScreenHalfHeight) {
                failures.push_back(fmt::format("after the solution a piece reaches ({:.2f}, {:.2f}), off the screen", p.x, p.y));
                return;
            }
    auto failing = board.FailingPieces();
    if (!failing.empty()) {
        std::string who;
        for (size_t i = 0; i < layout.actors.size(); ++i)
            if (std::find(failing.begin(), failing.end(), board.PieceOf(static_cast<int>(i))) != failing.end())
                who += (who.empty() ? "" : ", ") + layout.actors[i].name;
        failures.push_back(fmt::format("the solution lines do not win: {} piece(s) lose ({})", failing.size(), who));
    }
}

LevelReport LevelChecker::Check(const LevelConfig& level, const BoardLayout& layout, const Options& options) {
    LevelReport report;
    report.id = level.id;
    report.lines = static_cast<int>(level.lineHints.size());
    CheckLayout(layout, report.failures);
    if (!report.ok()) return report;
    CheckSolution(level, layout, report);
    if (!report.ok()) return report;
    BoardSimulation board(layout);
    RandomPlayer player(options.seed + static_cast<std::uint64_t>(level.id) * 7919u);
    report.winShare = player.WinShare(board, report.lines, options.attempts);
    return report;
}

BoardLayout LevelChecker::LoadLayout(int levelId) {
    engine::GameObject* root = engine::Prefab::Instantiate(LevelsMan::LayoutPath(levelId));
    auto* level = root->GetComponent<LevelComponent>();
    if (!level) {
        engine::GameObject::DestroyImmediate(root);
        throw std::runtime_error("the layout's root has no LevelComponent");
    }
    level->Init(false);
    BoardLayout layout = BoardLayout::FromLevel(*root);
    engine::GameObject::DestroyImmediate(root);
    return layout;
}
