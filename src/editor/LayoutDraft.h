#pragma once
#include "levelformat/LevelLayout.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <string>
#include <vector>

// A board being drawn in the editor: ground pieces, actors, the diamond and
// the house, with every edit undoable. Edits that would make a piece cross
// itself, or put a wolf, pig or tuft off the ground, are refused with the
// reason's text key, and change nothing.
class LayoutDraft {
public:
    static constexpr float kAnimalRadius = 0.32f, kGrassRadius = 0.22f;
    static constexpr const char* kCrossingKey = "editor_refused_crossing";
    static constexpr const char* kTooFewPointsKey = "editor_refused_few_points";
    static constexpr const char* kOffGroundKey = "editor_refused_off_ground";

    const LevelLayout& layout() const { return layout_; }
    // Starts from a board, with nothing to undo.
    void Reset(const LevelLayout& layout);
    bool edited() const { return edited_; }

    // A piece from three points or more, in either turning; stored counter-clockwise.
    bool AddPiece(std::vector<glm::vec2> points, std::string& refusalKey);
    bool MoveVertex(size_t piece, size_t vertex, glm::vec2 to, std::string& refusalKey);
    // A piece left with fewer than three points goes.
    void RemoveVertex(size_t piece, size_t vertex);
    bool AddActor(PlayerType kind, glm::vec2 at, std::string& refusalKey);
    bool MoveActor(size_t actor, glm::vec2 to, std::string& refusalKey);
    void RemoveActor(size_t actor);
    void SetDiamond(glm::vec2 at);
    void SetHouse(glm::vec2 at);
    void RemoveDiamond();
    void RemoveHouse();
    // Takes back the last edit; false when there is none.
    bool Undo();
    bool OnGround(glm::vec2 at) const;

    // What lies under a point, nearest first: a vertex, an actor, the diamond, the house.
    struct Hit {
        enum class Kind { None, Vertex, Actor, Diamond, House } kind = Kind::None;
        size_t piece = 0;
        size_t index = 0;
        bool operator==(const Hit&) const = default;
    };
    Hit Pick(glm::vec2 at, float reach) const;

private:
    void Remember();
    std::string FreeName(PlayerType kind) const;
    LevelLayout layout_;
    std::vector<LevelLayout> undo_;
    bool edited_ = false;
};
