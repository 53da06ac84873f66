/*
 * Searches for a level that fits a spec by generating candidates and throwing out those that fall
 * short. Design first cuts a solution into bare ground, then seats actors in the regions it
 * leaves, and only then has LevelChecker judge the level and measure how often random play wins.
 * Seats are chosen on the solved board and moved back by their region's offset to where the actor
 * stands before the cuts. All the random choices of a candidate come from one generator, so
 * adding, removing or moving a draw changes the levels that a seed gives.
 */
#include "LevelDesigner.h"

#include "Shapes.h"
#include "engine/physics/Physics2D.h"
#include "levelcheck/ActorPictures.h"
#include "levelcheck/BoardSimulation.h"
#include "levelcheck/RandomPlayer.h"

#include <spdlog/fmt/fmt.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <random>

using engine::Physics2D;

namespace {

constexpr float kAnimalRadius = 0.32f, kGrassRadius = 0.22f;
constexpr float kLineMargin = 0.12f;     // the least room a solution line leaves an actor
constexpr float kSpacing = 0.74f;        // between actors' centres
constexpr float kMinRegionArea = 0.5f;

float U(std::mt19937_64& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
// Both bounds are inclusive, so Pick(rng, 3) gives 0, 1 or 2; n must be at least 1.
int Pick(std::mt19937_64& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
float Round2(float v) { return std::round(v * 100.f) / 100.f; }
glm::vec2 Round2(glm::vec2 v) { return {Round2(v.x), Round2(v.y)}; }

// The cross products of neighbouring corners add up to twice the area: a 2 by 1 rectangle sums to
// 4 and gives 2. The absolute value makes the winding order irrelevant.
float Area(const Outline& o) {
    float a = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        glm::vec2 p = o[i], q = o[(i + 1) % o.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
}

bool InsideAny(glm::vec2 p, const std::vector<BoardSimulation::Piece>& pieces) {
    for (auto& piece : pieces)
        if (Physics2D::PointInPolygon(p, piece.outline) != 0) return true;
    return false;
}

// Solution lines start and end where a finger can draw: between the top bar and the buttons.
bool OnScreen(glm::vec2 p) { return std::fabs(p.x) <= 3.55f && std::fabs(p.y) <= 4.5f; }

// A line through a random point of the ground. Its ends lie outside the
// ground, in the open beyond it or, for short lines, in a gap along the way.
std::optional<Line> SampleLine(const BoardSimulation& board, bool shortLine, std::mt19937_64& rng) {
    const auto& pieces = board.pieces();
    // Pieces are picked by index and not by area, so a small piece is aimed at as often as a large
    // one.
    const auto& piece = pieces[Pick(rng, static_cast<int>(pieces.size()))].outline;
    glm::vec2 lo = piece[0], hi = piece[0];
    for (auto& p : piece) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 through;
    int tries = 0;
    do {
        through = {U(rng, lo.x, hi.x), U(rng, lo.y, hi.y)};
        // A thin piece fills little of its bounding box, so the search gives up after 50 points;
        // the caller counts that as one failed try.
        if (++tries > 50) return std::nullopt;
    } while (Physics2D::PointInPolygon(through, piece) != 1);
    float angle = U(rng, 0.f, 3.14159265f);
    glm::vec2 d(std::cos(angle), std::sin(angle));
    // Walk the line and note where it is over ground.
    constexpr float kStep = 0.02f;
    // Each change from open to ground starts a span and each change back ends it. Two pieces with
    // a gap may give {-3, -0.4} and {0.2, 2.6}, where 0 is the point picked above.
    std::vector<std::pair<float, float>> spans;  // [enter, leave] along d
    bool inside = false;
    float enter = 0;
    for (float t = -9.f; t <= 9.f; t += kStep) {
        bool now = InsideAny(through + d * t, pieces);
        if (now && !inside) enter = t;
        if (!now && inside) spans.push_back({enter, t});
        inside = now;
    }
    if (spans.empty()) return std::nullopt;
    int home = 0;
    for (size_t i = 0; i < spans.size(); ++i)
        if (spans[i].first <= 0 && spans[i].second >= 0) home = static_cast<int>(i);
    int first = 0, last = static_cast<int>(spans.size()) - 1;
    // Two times in three a short line keeps only a run of neighbouring spans that includes home.
    // With 4 spans and home at 1, first is 0 or 1 and last is 1, 2 or 3, so the whole line can
    // still come out.
    if (shortLine && spans.size() > 1 && Pick(rng, 3) > 0) {
        first = home - Pick(rng, home + 1);
        last = home + Pick(rng, static_cast<int>(spans.size()) - home);
    }
    // Before the first span the end goes 0.35 to 1 into the open. Before a later one it goes to
    // the middle of the gap: a span that ends at -0.4 and one that starts at 0.2 leave a gap of
    // 0.6 and put the end at -0.1.
    auto endBefore = [&](int i) -> std::optional<float> {
        if (i == 0) return spans[0].first - U(rng, 0.35f, 1.0f);
        float gap = spans[i].first - spans[i - 1].second;
        if (gap < 0.3f) return std::nullopt;  // too narrow to aim at
        return (spans[i].first + spans[i - 1].second) / 2;
    };
    auto endAfter = [&](int i) -> std::optional<float> {
        if (i + 1 == static_cast<int>(spans.size())) return spans[i].second + U(rng, 0.35f, 1.0f);
        float gap = spans[i + 1].first - spans[i].second;
        if (gap < 0.3f) return std::nullopt;
        return (spans[i + 1].first + spans[i].second) / 2;
    };
    auto a = endBefore(first), b = endAfter(last);
    if (!a || !b) return std::nullopt;
    Line line{Round2(through + d * *a), Round2(through + d * *b)};
    if (!OnScreen(line.first) || !OnScreen(line.second)) return std::nullopt;
    // The angle covers half a turn, so without this swap every line would run towards larger y.
    if (Pick(rng, 2)) std::swap(line.first, line.second);
    return line;
}

// The clearance starts high so that the first line's value replaces it, and piece -1 matches no
// region.
struct Probe {
    float clearance = 1e9f;
    int finalPiece = -1;
};

// Where an actor placed at q would be as the solution is drawn.
Probe Follow(const std::vector<Outline>& ground, const std::vector<Line>& lines, glm::vec2 q, float radius) {
    LevelLayout one;
    one.pieces = ground;
    one.actors.push_back({"probe", PlayerType::Wolf, q, radius});
    BoardSimulation board(one);
    Probe p;
    for (auto& [a, b] : lines) {
        // Clearance is measured before the cut, on the board as the earlier lines have left it,
        // since each counted line can move the pieces.
        p.clearance = std::min(p.clearance, board.Clearance(a, b));
        if (board.Draw(a, b) != BoardSimulation::LineResult::Counted) return {-1.f, -1};
    }
    // This index can be compared with a region of the solved board because both begin with the
    // same ground and draw the same lines in the same order.
    p.finalPiece = board.PieceOf(0);
    return p;
}

struct Seat {
    PlayerType type;
    int region;
};

// Finds seats for actors by trying random points of a solved region and replaying the solution for
// each. It holds references only, so the ground, the lines, the solved board and the generator
// must outlive it and the first three must stay unchanged while it works.
class Placer {
public:
    Placer(const std::vector<Outline>& ground, const std::vector<Line>& lines, const BoardSimulation& solved,
           float tightness, std::mt19937_64& rng)
        : ground_(ground), lines_(lines), solved_(solved), tightness_(tightness), rng_(rng) {}

    // Gathers up to 14 workable seats from at most 360 random points and adds the actor at one of
    // them. When it finds none it returns false and leaves the layout as it was.
    bool Place(const Seat& seat, LevelLayout& layout) {
        const auto& region = solved_.pieces()[seat.region];
        float radius = seat.type == PlayerType::Grass ? kGrassRadius : kAnimalRadius;
        // The added 0.03 leaves room for the rounding below, which can move a seat by up to 0.005
        // on each axis after the footing was measured.
        float footing = LevelLayout::kFooting + 0.03f;
        glm::vec2 lo = region.outline[0], hi = region.outline[0];
        for (auto& p : region.outline) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        std::vector<std::pair<float, glm::vec2>> found;
        for (int t = 0; t < 360 && found.size() < 14; ++t) {  // pictures leave fewer seats: look wider
            glm::vec2 p(U(rng_, lo.x, hi.x), U(rng_, lo.y, hi.y));
            if (Physics2D::PointInPolygon(p, region.outline) != 1) continue;
            if (Physics2D::DistanceToOutline(p, region.outline) < footing) continue;
            // This is the actor's place on the uncut board. It is rounded before the remaining
            // tests, so they judge the very position that the layout stores.
            glm::vec2 q = Round2(p - region.offset);
            bool crowded = false;
            for (auto& a : layout.actors)
                if (glm::length(a.position - q) < kSpacing) crowded = true;
            if (crowded || !PictureFits({"probe", seat.type, q, radius}, layout)) continue;
            // The replay of the whole solution comes last, after the cheaper tests have thrown out
            // most of what cannot fit.
            Probe probe = Follow(ground_, lines_, q, radius);
            if (probe.finalPiece != seat.region || probe.clearance < kLineMargin) continue;
            found.push_back({probe.clearance, q});
        }
        if (found.empty()) return false;
        glm::vec2 q = found[Pick(rng_, static_cast<int>(found.size()))].second;
        // Tightness is the chance of taking the seat with the least clearance: 0 keeps the random
        // pick, 1 takes the tightest one found.
        if (U(rng_, 0.f, 1.f) < tightness_)
            q = std::min_element(found.begin(), found.end(), [](auto& x, auto& y) { return x.first < y.first; })->second;
        const char* name = seat.type == PlayerType::Wolf ? "Wolf" : seat.type == PlayerType::Pig ? "Pig" : "Grass";
        int n = 1;
        for (auto& a : layout.actors) n += a.type == seat.type ? 1 : 0;
        layout.actors.push_back({std::string(name) + std::to_string(n), seat.type, q, radius});
        return true;
    }

private:
    // The actor's picture would stand clear of the others' and inside its piece.
    bool PictureFits(const LevelActor& actor, const LevelLayout& layout) const {
        // The faults are judged for a whole layout, so the actor is tried in a copy and a refusal
        // leaves the real one alone.
        LevelLayout trial;
        trial.pieces = ground_;
        trial.actors = layout.actors;
        trial.actors.push_back(actor);
        return ActorPictures::Faults(trial).empty();
    }

    const std::vector<Outline>& ground_;
    const std::vector<Line>& lines_;
    const BoardSimulation& solved_;
    float tightness_;
    std::mt19937_64& rng_;
};

// Seats animals and tufts region by region so that the drawn solution wins: a
// region holds one kind of animal (or, in a one-kind level, one animal), and
// every pig's region a tuft. A group that does not fit is left out whole.
bool Populate(const LevelSpec& spec, int regionCount, Placer& placer, LevelLayout& layout, std::mt19937_64& rng) {
    std::vector<int> order(regionCount);
    for (int i = 0; i < regionCount; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    // The range is inclusive: 4 to 6 animals gives 4, 5 or 6. The maximum must not be below the
    // minimum, or Pick gets an n under 1.
    int wanted = spec.minAnimals + Pick(rng, spec.maxAnimals - spec.minAnimals + 1);
    bool oneKind = spec.kinds == "wolves" || spec.kinds == "pigs", grass = spec.kinds == "all";
    int animals = 0, wolves = 0, pigs = 0;
    for (int region : order) {
        if (animals >= wanted) break;
        std::vector<PlayerType> group;
        if (oneKind) {
            group.push_back(spec.kinds == "wolves" ? PlayerType::Wolf : PlayerType::Pig);
        } else {
            // The first group is wolves and the next pigs before chance decides, because a mixed
            // level without both is refused at the end.
            PlayerType t = wolves == 0 ? PlayerType::Wolf : pigs == 0 ? PlayerType::Pig
                           : Pick(rng, 2) ? PlayerType::Wolf : PlayerType::Pig;
            if (grass && wolves > 0 && pigs > 0 && Pick(rng, 4) == 0) {
                group.push_back(PlayerType::Grass);  // a tuft alone: a decoy
            } else {
                // One time in three a region gets two animals, but never more than are still
                // wanted.
                int count = std::min(wanted - animals, Pick(rng, 3) == 0 ? 2 : 1);
                group.assign(count, t);
                if (grass && (t == PlayerType::Pig || Pick(rng, 3) == 0)) group.push_back(PlayerType::Grass);
            }
        }
        size_t before = layout.actors.size();
        bool fits = true;
        for (PlayerType t : group) fits = fits && placer.Place({t, region}, layout);
        // Members seated before the one that failed are taken off again. The counts have not been
        // touched yet, so the region stays empty and the next one is tried.
        if (!fits) {
            layout.actors.resize(before);
            continue;
        }
        for (PlayerType t : group) {
            animals += t != PlayerType::Grass ? 1 : 0;
            wolves += t == PlayerType::Wolf ? 1 : 0;
            pigs += t == PlayerType::Pig ? 1 : 0;
        }
    }
    return animals >= spec.minAnimals && (oneKind || (wolves > 0 && pigs > 0));
}

// Draws the solution on the bare ground: each line must cut, and every region
// must keep room to stand on.
bool DrawSolution(const LevelSpec& spec, BoardSimulation& board, std::vector<Line>& lines, std::mt19937_64& rng) {
    for (int i = 0; i < spec.lines; ++i) {
        bool drawn = false;
        for (int t = 0; t < 80 && !drawn; ++t) {
            auto line = SampleLine(board, spec.shortLines, rng);
            if (!line) continue;
            // The line is tried on a copy, so one that does not cut, or leaves a region too small,
            // does not mark the board. Later lines are sampled on the board as cut so far.
            BoardSimulation trial = board;
            if (trial.Draw(line->first, line->second) != BoardSimulation::LineResult::Counted) continue;
            bool roomy = true;
            for (auto& p : trial.pieces()) roomy = roomy && Area(p.outline) >= kMinRegionArea;
            if (!roomy) continue;
            board = trial;
            lines.push_back(*line);
            drawn = true;
        }
        // Earlier lines are not drawn again: one line without a place in 80 tries loses the
        // candidate.
        if (!drawn) return false;
    }
    return true;
}

// Where the rejected candidates of one level fell short.
struct Rejections {
    int lines = 0, seating = 0, animals = 0, checker = 0, farOff = 0, neverWon = 0, spare = 0, idle = 0;
    std::string Describe() const {
        return fmt::format("candidates lost: {} lines, {} seating, {} animal count, {} checker, {} far off the share, "
                           "{} never won, {} a line to spare, {} a line that hardly matters", lines, seating, animals,
                           checker, farOff, neverWon, spare, idle);
    }
};

// An empty field is only scenery: every piece of the board holds somebody.
bool EveryPieceUsed(const LevelLayout& layout) {
    // These are the pieces of the uncut ground, where a tuft alone counts as somebody; a region
    // made by the solution may stay empty.
    for (auto& piece : layout.pieces)
        if (std::none_of(layout.actors.begin(), layout.actors.end(),
                         [&](auto& a) { return Physics2D::PointInPolygon(a.position, piece) == 1; }))
            return false;
    return true;
}

// Takes the point on a solution line that is farthest from its nearest actor, out of 60 random
// ones. The starting value of 0.75 is also the least distance accepted, so the result can be
// empty.
std::optional<glm::vec2> PlaceDiamond(const DesignedLevel& level, std::mt19937_64& rng) {
    std::optional<glm::vec2> best;
    float bestRoom = 0.75f;
    for (int t = 0; t < 60; ++t) {
        const Line& l = level.lines[Pick(rng, static_cast<int>(level.lines.size()))];
        // The ends of a line lie off the ground, so only its middle part, from 15 to 85 percent,
        // is used.
        glm::vec2 p = Round2(l.first + (l.second - l.first) * U(rng, 0.15f, 0.85f));
        if (std::fabs(p.x) > 3.0f || std::fabs(p.y) > 3.7f) continue;
        float room = 1e9f;
        for (auto& a : level.layout.actors) room = std::min(room, glm::length(a.position - p));
        if (room > bestRoom) {
            bestRoom = room;
            best = p;
        }
    }
    return best;
}

}  // namespace

std::optional<glm::vec2> LevelDesigner::HouseSpot(const LevelLayout& layout, int lines) {
    // toilet_man_1 is 160 x 180 pixels at 128 a unit; it may reach a little past the board's edge.
    constexpr glm::vec2 kHalf(0.63f, 0.7f);
    constexpr float kReach = LevelLayout::kBoardHalfHeight + 0.05f;
    // Three lines give a margin of 0.55. With the ground's top at 2, the house is then centred at
    // 3.25 and reaches up to 3.95.
    float margin = 0.15f * lines + 0.1f;  // the pieces drift that far as the lines are drawn
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& o : layout.pieces)
        for (auto& p : o) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    // Over the middle of the ground's top (or bottom) edge, as the hand-made levels have it.
    auto edgeMiddle = [&](float y) {
        float sum = 0;
        int n = 0;
        for (auto& o : layout.pieces)
            for (auto& p : o)
                if (std::fabs(p.y - y) < 0.05f) {
                    sum += p.x;
                    ++n;
                }
        // Corners at x -1 and 3 along the edge put the house at 1. The clamp keeps its centre
        // within 2.4 of the board's middle.
        return std::clamp(sum / static_cast<float>(std::max(n, 1)), -2.4f, 2.4f);
    };
    std::vector<glm::vec2> spots;
    if (hi.y + margin + 2 * kHalf.y <= kReach) spots.push_back({edgeMiddle(hi.y), hi.y + margin + kHalf.y});
    if (lo.y - margin - 2 * kHalf.y >= -kReach) spots.push_back({edgeMiddle(lo.y), lo.y - margin - kHalf.y});
    // The spot above was added first and wins; the one below serves when the top has no room or
    // the diamond is too near.
    for (auto s : spots) {
        if (layout.diamond && glm::length(*layout.diamond - s) < 1.2f) continue;
        return Round2(s);
    }
    return std::nullopt;
}

std::optional<DesignedLevel> LevelDesigner::Design(const LevelSpec& spec, std::string* why) const {
    // The ground shrinks with each line to leave room for the pieces to drift: three lines give
    // half sizes of 3.0 and 3.6.
    glm::vec2 half(3.3f - 0.1f * spec.lines, 3.9f - 0.1f * spec.lines);
    std::optional<DesignedLevel> best;
    double bestScore = 1e9;
    // This is the geometric mean, the middle of the range in ratios: 0.01 and 0.04 give 0.02. The
    // floor keeps the target above zero for the logarithm below.
    double target = std::sqrt(std::max(1e-5, spec.shareLo) * std::max(1e-5, spec.shareHi));
    LevelConfig config;
    config.id = spec.id;
    Rejections lost;
    for (int c = 0; c < spec.candidates; ++c) {
        // Seed 2 and candidate 7 give 200013, so a candidate does not depend on the draws of those
        // before it.
        std::mt19937_64 rng(spec.seed * 100003u + static_cast<std::uint64_t>(c));
        DesignedLevel level;
        level.layout.pieces = Shapes::Make(spec.ground, rng, half);
        LevelLayout bare;
        bare.pieces = level.layout.pieces;
        BoardSimulation board(bare);
        if (!DrawSolution(spec, board, level.lines, rng)) {
            ++lost.lines;
            continue;
        }
        int regions = static_cast<int>(board.pieces().size());
        bool oneKind = spec.kinds == "wolves" || spec.kinds == "pigs";
        Placer placer(level.layout.pieces, level.lines, board, spec.tightness, rng);
        // A one-kind level seats one animal to a region, so with too few regions seating is not
        // even tried.
        if ((oneKind && regions < spec.minAnimals) || !Populate(spec, regions, placer, level.layout, rng) ||
            !EveryPieceUsed(level.layout)) {
            ++lost.seating;
            continue;
        }
        int animals = 0;
        for (auto& a : level.layout.actors) animals += a.type != PlayerType::Grass ? 1 : 0;
        if (animals < spec.minAnimals || animals > spec.maxAnimals) {
            ++lost.animals;
            continue;
        }
        if (spec.diamond) {
            level.layout.diamond = PlaceDiamond(level, rng);
            if (!level.layout.diamond) continue;
        }
        if (spec.house) level.house = HouseSpot(level.layout, spec.lines);

        // The config is shared by all the candidates, so the hints of the one before must go
        // first.
        config.lineHints.clear();
        for (size_t i = 0; i < level.lines.size(); ++i) {
            LineHint h;
            h.id = static_cast<int>(i) + 1;
            h.points = {PointPos::Stored(level.lines[i].first.x, level.lines[i].first.y),
                        PointPos::Stored(level.lines[i].second.x, level.lines[i].second.y)};
            config.lineHints.push_back(h);
        }
        // Cheap screen first, then the checker's own measure.
        LevelChecker::Options quick = check_;
        // An eighth of the attempts, but no fewer than 300: 4000 become 500, while 1600 would give
        // 200 and are raised to 300.
        quick.attempts = std::max(300, check_.attempts / 8);
        quick.replacedLineAttempts = 0;
        level.report = LevelChecker::Check(config, level.layout, quick);
        if (!level.report.ok() || !level.report.pictureFaults.empty()) {
            ++lost.checker;
            continue;
        }
        double q = level.report.winShare;
        // The screen rejects a share too low only when its attempts could have told.
        bool lowTellable = spec.shareLo / 3 * quick.attempts >= 1.0;
        // The quick share is rough, so only values about three times off the range are thrown out.
        // With 300 attempts and a shareLo of 0.005, a third of it means half a win, too few to
        // tell, and the low side is not tested.
        if (q > spec.shareHi * 3 + 0.01 || (spec.shareLo > 0 && lowTellable && q < spec.shareLo / 3)) {
            ++lost.farOff;
            continue;
        }
        level.report = LevelChecker::Check(config, level.layout, check_);
        double share = level.report.winShare;
        // Besides being unwinnable at random, a share of zero would make the logarithm in the
        // score infinite.
        if (share <= 0.0) {
            ++lost.neverWon;
            continue;
        }
        if (spec.lines > 1) {
            BoardSimulation sim(level.layout);
            RandomPlayer fewer(spec.seed + 17);
            level.fewerLinesShare = fewer.WinShare(sim, spec.lines - 1, std::max(600, check_.attempts / 4));
            // With a share of 0.04, a share of 0.03 for one line fewer is over the limit of 0.02
            // and loses the candidate.
            if (level.fewerLinesShare > 0.5 * share) {  // a line to spare
                ++lost.spare;
                continue;
            }
        }
        if (!level.report.everyLineMatters()) {  // won by fewer lines and any harmless other
            ++lost.idle;
            continue;
        }
        level.inRange = share >= spec.shareLo && share <= spec.shareHi;
        // The logarithm measures the distance as a ratio, so half and double the target score the
        // same, about 0.69. The 10 added puts shares outside the range behind those inside it.
        double score = std::fabs(std::log(share / target)) + (level.inRange ? 0 : 10);
        if (score < bestScore) {
            bestScore = score;
            best = level;
        }
        // A score of 0.15 is about 16 percent above the target or 14 below, close enough to save
        // the remaining candidates.
        if (level.inRange && score < 0.15) break;
    }
    if (why) *why = lost.Describe();
    // The best level may still lie outside the wanted range, so callers must look at inRange; the
    // result is empty only when no candidate got as far as a score.
    return best;
}
