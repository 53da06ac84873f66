/*
 * Judges a piece by the kinds on the whole level as well as on the piece, and works out the slide
 * after a cut.
 */
#include "game/BoardRules.h"

#include <glm/geometric.hpp>

namespace {

glm::vec2 Normalised(glm::vec2 v) {
    float len = glm::length(v);
    return len <= 1e-5f ? glm::vec2(0.f) : v / len;
}

}  // namespace

void BoardRules::Kinds::Add(PlayerType type) {
    switch (type) {
        case PlayerType::Wolf: ++wolves; break;
        case PlayerType::Pig: ++pigs; break;
        case PlayerType::Grass: ++grass; break;
    }
}

bool BoardRules::PieceFails(const Kinds& level, const Kinds& piece) {
    if (piece.total() == 0) return false;
    bool wolf = level.wolves > 0, pig = level.pigs > 0, grass = level.grass > 0;
    if (level.OneKind()) return piece.total() >= 2;
    if (wolf && pig && !grass) return piece.wolves > 0 && piece.pigs > 0;
    if (pig && grass && !wolf) return piece.pigs > 0 && piece.grass == 0;
    // A pig is lost beside a wolf, or with no grass on its own piece.
    if (wolf && pig && grass) return piece.pigs > 0 && (piece.wolves > 0 || piece.grass == 0);
    return false;
}

glm::vec2 BoardRules::Push(glm::vec2 centre, glm::vec2 start, glm::vec2 end) {
    glm::vec2 d = Normalised(end - start);
    glm::vec2 v = Normalised(centre - start);
    float side = v.y * d.x - v.x * d.y;
    // For a line from (0,0) to (1,0), a centre above gives side > 0 and a push of (0, 0.15); one
    // on the line gives side 0 and (0, -0.15).
    glm::vec2 dir = side > 0.f ? glm::vec2(-d.y, d.x) : glm::vec2(d.y, -d.x);
    return Normalised(dir) * kPushDistance;
}
