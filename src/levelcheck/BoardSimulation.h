#pragma once
#include "levelformat/LevelLayout.h"

#include <glm/vec2.hpp>

#include <vector>

// Plays lines on a board with the game's own cutting, sliding and judgement,
// instantly and without scene objects: for the level checker and generator.
class BoardSimulation {
public:
    enum class LineResult { Counted, Refused, CutNothing };

    explicit BoardSimulation(const LevelLayout& layout);
    void Reset();

    // What the game does on releasing a line from a to b.
    LineResult Draw(glm::vec2 a, glm::vec2 b);
    // The first actor the line would touch, or -1.
    int Blocker(glm::vec2 a, glm::vec2 b) const;
    // How far the line stays from every actor's collider (negative: touches).
    float Clearance(glm::vec2 a, glm::vec2 b) const;
    bool Won() const;
    // The pieces that lose the level, by index.
    std::vector<int> FailingPieces() const;

    struct Piece {
        std::vector<glm::vec2> outline;
        glm::vec2 offset{0.f};  // how far it slid from where the board had it
    };
    const std::vector<Piece>& pieces() const { return pieces_; }
    int PieceOf(int actor) const { return pieceOf_[actor]; }

private:
    void AssignActors(const std::vector<int>& actors, size_t firstPiece);

    const LevelLayout* layout_;
    std::vector<Piece> pieces_;
    std::vector<glm::vec2> positions_;
    std::vector<int> pieceOf_;
};
