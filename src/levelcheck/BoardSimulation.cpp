/*
 * Replays lines on a private copy of a level's pieces and actor positions. Reset fills that copy
 * from the layout, and each Draw that counts cuts pieces, hands the actors on them to the new
 * regions and then slides pieces and actors together. Three arrays carry the state: pieces_,
 * positions_ and pieceOf_, the last holding for each actor an index into pieces_ or -1. Draws
 * build on each other, so a fresh attempt needs Reset first. Blocker, Clearance, FailingPieces and
 * Won read the board as the last Draw left it.
 */
#include "levelcheck/BoardSimulation.h"

#include "engine/physics/Physics2D.h"
#include "engine/slicing/Slicer.h"
#include "game/BoardRules.h"

#include <algorithm>
#include <limits>

using engine::Physics2D;

namespace {

// Middle of the bounding box, not the mean of the vertices: (0,0), (4,0), (0,2) gives (2,1). Extra
// vertices along an edge therefore do not shift it. The outline must hold at least one point.
glm::vec2 BoundsCentre(const std::vector<glm::vec2>& outline) {
    glm::vec2 lo = outline[0], hi = outline[0];
    for (auto& p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return (lo + hi) * 0.5f;
}

}  // namespace

// Keeps a pointer to the layout, which must outlive the simulation: Reset and the radius and type
// lookups go back to it.
BoardSimulation::BoardSimulation(const LevelLayout& layout) : layout_(&layout) { Reset(); }

void BoardSimulation::Reset() {
    pieces_.clear();
    for (auto& outline : layout_->pieces) pieces_.push_back({outline, glm::vec2(0.f)});
    positions_.clear();
    for (auto& a : layout_->actors) positions_.push_back(a.position);
    pieceOf_.assign(layout_->actors.size(), -1);
    std::vector<int> all(layout_->actors.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    AssignActors(all, 0);
}

// The first piece that holds the actor wins, and an actor on none keeps -1. A nonzero answer is
// enough here, while LevelFormat::Faults insists on exactly 1.
void BoardSimulation::AssignActors(const std::vector<int>& actors, size_t firstPiece) {
    for (int a : actors) {
        pieceOf_[a] = -1;
        for (size_t p = firstPiece; p < pieces_.size(); ++p)
            if (Physics2D::PointInPolygon(positions_[a], pieces_[p].outline) != 0) {
                pieceOf_[a] = static_cast<int>(p);
                break;
            }
    }
}

// Touching at exactly the radius already blocks. With several actors in the way the lowest index
// is returned, not the nearest.
int BoardSimulation::Blocker(glm::vec2 a, glm::vec2 b) const {
    for (size_t i = 0; i < positions_.size(); ++i)
        if (Physics2D::SegmentPointDistance(a, b, positions_[i]) <= layout_->actors[i].radius) return static_cast<int>(i);
    return -1;
}

// With no actors this stays at the largest float, so callers see unlimited room.
float BoardSimulation::Clearance(glm::vec2 a, glm::vec2 b) const {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < positions_.size(); ++i)
        best = std::min(best, Physics2D::SegmentPointDistance(a, b, positions_[i]) - layout_->actors[i].radius);
    return best;
}

BoardSimulation::LineResult BoardSimulation::Draw(glm::vec2 a, glm::vec2 b) {
    if (Blocker(a, b) >= 0) return LineResult::Refused;
    // Cut every piece the segment crosses; the regions replace the piece in place.
    std::vector<Piece> next;
    std::vector<int> moved;
    next.reserve(pieces_.size() + 4);
    // Old index to new index. If piece 1 of three splits in two, the new list is 0, 1a, 1b, 2 and
    // newIndex is {0, -1, 3}, so an actor on piece 2 moves to index 3.
    std::vector<int> newIndex(pieces_.size());
    bool cutAny = false;
    for (size_t p = 0; p < pieces_.size(); ++p) {
        auto regions = engine::Slicer::CutPolygon(pieces_[p].outline, a, b);
        if (regions.empty()) {
            newIndex[p] = static_cast<int>(next.size());
            next.push_back(std::move(pieces_[p]));
            continue;
        }
        cutAny = true;
        newIndex[p] = -1;
        for (size_t i = 0; i < positions_.size(); ++i)
            if (pieceOf_[i] == static_cast<int>(p)) moved.push_back(static_cast<int>(i));
        // Regions inherit the slide so far, so offset still measures from the starting board after
        // several cuts.
        for (auto& r : regions) next.push_back({std::move(r), pieces_[p].offset});
    }
    if (!cutAny) {
        // The loop has moved the outlines out of pieces_, so they must be put back even though
        // nothing was cut.
        pieces_ = std::move(next);
        return LineResult::CutNothing;
    }
    for (auto& owner : pieceOf_)
        if (owner >= 0) owner = newIndex[owner];
    pieces_ = std::move(next);
    // Must follow the swap of pieces_, since it tests actors against the new regions, and precede
    // the slide, while outlines and positions still match.
    AssignActors(moved, 0);

    // Every piece slides away from the line, carrying what stands on it.
    std::vector<glm::vec2> push(pieces_.size());
    for (size_t p = 0; p < pieces_.size(); ++p) {
        // Worked out per piece from its own centre, uncut pieces included, and kept so its actors
        // can take the identical step below.
        push[p] = BoardRules::Push(BoundsCentre(pieces_[p].outline), a, b);
        for (auto& v : pieces_[p].outline) v += push[p];
        pieces_[p].offset += push[p];
    }
    for (size_t i = 0; i < positions_.size(); ++i)
        if (pieceOf_[i] >= 0) positions_[i] += push[pieceOf_[i]];
    return LineResult::Counted;
}

std::vector<int> BoardSimulation::FailingPieces() const {
    // The kinds present in the whole level, including actors on no piece, are the yardstick each
    // piece is judged against.
    BoardRules::Kinds level;
    for (auto& a : layout_->actors) level.Add(a.type);
    std::vector<BoardRules::Kinds> onPiece(pieces_.size());
    for (size_t i = 0; i < positions_.size(); ++i)
        if (pieceOf_[i] >= 0) onPiece[pieceOf_[i]].Add(layout_->actors[i].type);
    std::vector<int> failing;
    for (size_t p = 0; p < pieces_.size(); ++p)
        if (BoardRules::PieceFails(level, onPiece[p])) failing.push_back(static_cast<int>(p));
    return failing;
}

bool BoardSimulation::Won() const { return FailingPieces().empty(); }
