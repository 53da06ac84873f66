/*
 * Holds a board under edit and guards it: an edit is checked first, then the whole layout is
 * pushed on the undo stack, and only then is the layout changed. That order lets a refused edit
 * leave both the board and the history untouched. Adding a piece and moving a vertex test the new
 * outline before it is stored, and placing an actor asks OnGround about the target spot. Undo puts
 * the latest snapshot back, while Reset swaps the board and drops the history.
 */
#include "editor/LayoutDraft.h"

#include "engine/physics/Physics2D.h"
#include "levelformat/LevelFormat.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

const char* KindWord(PlayerType kind) {
    switch (kind) {
        case PlayerType::Wolf: return "Wolf";
        case PlayerType::Pig: return "Pig";
        case PlayerType::Grass: return "Grass";
    }
    return "Actor";
}

// A refusal from the layout's own outline rule, by the editor's text key: a
// vertex dragged across the piece turns it inside out, which crosses it too.
std::string OutlineRefusal(const std::vector<glm::vec2>& outline) {
    // The point count is tested first, so OutlineFault is handed three points or more here; an
    // empty result means the outline is accepted.
    if (outline.size() < 3) return LayoutDraft::kTooFewPointsKey;
    std::string fault = LevelFormat::OutlineFault(outline);
    return fault.empty() ? "" : LayoutDraft::kCrossingKey;
}

}  // namespace

void LayoutDraft::Reset(const LevelLayout& layout) {
    layout_ = layout;
    undo_.clear();
    edited_ = false;
}

// Must run before the change it covers, since it copies the layout as it stands. The flag it sets
// is not cleared by Undo, only by Reset.
void LayoutDraft::Remember() {
    undo_.push_back(layout_);
    edited_ = true;
}

bool LayoutDraft::Undo() {
    if (undo_.empty()) return false;
    layout_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool LayoutDraft::AddPiece(std::vector<glm::vec2> points, std::string& refusalKey) {
    // A negative signed area means clockwise, so the order is flipped: (0,0), (0,1), (1,0) has
    // area -0.5 and is stored as (1,0), (0,1), (0,0).
    if (points.size() >= 3 && LevelFormat::SignedArea(points) < 0) std::reverse(points.begin(), points.end());
    refusalKey = OutlineRefusal(points);
    if (!refusalKey.empty()) return false;
    Remember();
    layout_.pieces.push_back(std::move(points));
    // Pieces are named after their place, as a layout read back names them.
    layout_.pieceNames.resize(layout_.pieces.size());
    for (size_t i = 0; i < layout_.pieceNames.size(); ++i)
        if (layout_.pieceNames[i].empty()) layout_.pieceNames[i] = "Piece" + std::to_string(i + 1);
    return true;
}

bool LayoutDraft::MoveVertex(size_t piece, size_t vertex, glm::vec2 to, std::string& refusalKey) {
    if (piece >= layout_.pieces.size() || vertex >= layout_.pieces[piece].size()) return false;
    std::vector<glm::vec2> moved = layout_.pieces[piece];
    moved[vertex] = to;
    refusalKey = OutlineRefusal(moved);
    if (!refusalKey.empty()) return false;
    Remember();
    layout_.pieces[piece] = std::move(moved);
    return true;
}

void LayoutDraft::RemoveVertex(size_t piece, size_t vertex) {
    if (piece >= layout_.pieces.size() || vertex >= layout_.pieces[piece].size()) return;
    Remember();
    auto& outline = layout_.pieces[piece];
    outline.erase(outline.begin() + static_cast<long>(vertex));
    // A triangle that loses a vertex has two points left and fails here, so the whole piece and
    // its name go; so does a piece whose remaining outline is faulty. One Undo brings everything
    // back, as the snapshot was taken before the vertex was removed.
    if (outline.size() >= 3 && LevelFormat::OutlineFault(outline).empty()) return;
    layout_.pieces.erase(layout_.pieces.begin() + static_cast<long>(piece));
    if (piece < layout_.pieceNames.size()) layout_.pieceNames.erase(layout_.pieceNames.begin() + static_cast<long>(piece));
}

bool LayoutDraft::OnGround(glm::vec2 at) const {
    // Only a result of 1 counts, which is stricter than BoardTracker's test, where any nonzero
    // result holds the actor.
    for (const auto& piece : layout_.pieces)
        if (engine::Physics2D::PointInPolygon(at, piece) == 1) return true;
    return false;
}

// Takes the lowest number not in use: with Wolf1 and Wolf3 on the board, a new wolf becomes Wolf2.
std::string LayoutDraft::FreeName(PlayerType kind) const {
    for (int n = 1;; ++n) {
        std::string name = KindWord(kind) + std::to_string(n);
        bool taken = std::any_of(layout_.actors.begin(), layout_.actors.end(), [&](const LevelActor& a) { return a.name == name; });
        if (!taken) return name;
    }
}

bool LayoutDraft::AddActor(PlayerType kind, glm::vec2 at, std::string& refusalKey) {
    if (!OnGround(at)) {
        refusalKey = kOffGroundKey;
        return false;
    }
    refusalKey.clear();
    Remember();
    LevelActor actor;
    actor.name = FreeName(kind);
    actor.type = kind;
    actor.position = at;
    actor.radius = kind == PlayerType::Grass ? kGrassRadius : kAnimalRadius;
    layout_.actors.push_back(actor);
    return true;
}

bool LayoutDraft::MoveActor(size_t actor, glm::vec2 to, std::string& refusalKey) {
    if (actor >= layout_.actors.size()) return false;
    if (!OnGround(to)) {
        refusalKey = kOffGroundKey;
        return false;
    }
    refusalKey.clear();
    Remember();
    layout_.actors[actor].position = to;
    return true;
}

void LayoutDraft::RemoveActor(size_t actor) {
    if (actor >= layout_.actors.size()) return;
    Remember();
    layout_.actors.erase(layout_.actors.begin() + static_cast<long>(actor));
}

void LayoutDraft::SetDiamond(glm::vec2 at) {
    Remember();
    layout_.diamond = at;
}

void LayoutDraft::SetHouse(glm::vec2 at) {
    Remember();
    layout_.house = at;
}

void LayoutDraft::RemoveDiamond() {
    if (!layout_.diamond) return;
    Remember();
    layout_.diamond.reset();
}

void LayoutDraft::RemoveHouse() {
    if (!layout_.house) return;
    Remember();
    layout_.house.reset();
}

LayoutDraft::Hit LayoutDraft::Pick(glm::vec2 at, float reach) const {
    Hit best;
    float bestDistance = reach;
    auto consider = [&](glm::vec2 p, Hit hit) {
        float d = glm::distance(p, at);
        // The limit shrinks with each match and a tie goes to the later candidate: with reach 0.5,
        // a vertex and an actor both 0.3 away yield the actor, which is considered after the
        // vertices. When nothing is within reach, the result keeps Kind::None.
        if (d <= bestDistance) {
            bestDistance = d;
            best = hit;
        }
    };
    for (size_t i = 0; i < layout_.pieces.size(); ++i)
        for (size_t v = 0; v < layout_.pieces[i].size(); ++v) consider(layout_.pieces[i][v], {Hit::Kind::Vertex, i, v});
    for (size_t i = 0; i < layout_.actors.size(); ++i) consider(layout_.actors[i].position, {Hit::Kind::Actor, 0, i});
    if (layout_.diamond) consider(*layout_.diamond, {Hit::Kind::Diamond, 0, 0});
    if (layout_.house) consider(*layout_.house, {Hit::Kind::House, 0, 0});
    return best;
}
