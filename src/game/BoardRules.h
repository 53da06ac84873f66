#pragma once
#include "game/Player.h"

#include <glm/vec2.hpp>

// The rules of the board, shared by the game scene and the level tools: how a
// piece is judged and how far it slides after a line.
class BoardRules {
public:
    static constexpr float kPushDistance = 0.15f;

    // Which kinds a level (or a piece) holds.
    struct Kinds {
        int wolves = 0, pigs = 0, grass = 0;
        void Add(PlayerType type);
        int total() const { return wolves + pigs + grass; }
        // Only wolves, or only pigs: any two animals on a piece fight.
        bool OneKind() const { return (wolves > 0) != (pigs > 0) && grass == 0; }
    };

    // True when the actors on one piece lose the level.
    static bool PieceFails(const Kinds& level, const Kinds& piece);

    // The slide of a piece whose bounds centre is `centre` after the line
    // start->end: away from the line, a piece on it going to the right.
    static glm::vec2 Push(glm::vec2 centre, glm::vec2 start, glm::vec2 end);
};
