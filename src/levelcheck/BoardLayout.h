#pragma once
#include "game/Player.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// A level's board as plain data, in world units: what the level tools cut,
// slide and judge without a scene.
struct BoardActor {
    std::string name;
    PlayerType type = PlayerType::Wolf;
    glm::vec2 position{0.f};
    float radius = 0.32f;
};

struct BoardLayout {
    // Where a finger draws on a 9:16 screen: between the top bar and the buttons.
    static constexpr float kScreenHalfWidth = 3.6f, kScreenHalfHeight = 4.6f;

    std::vector<std::vector<glm::vec2>> pieces;  // outlines, counter-clockwise
    std::vector<BoardActor> actors;
    std::optional<glm::vec2> diamond;
    float diamondRadius = 0.25f;

    // Reads a level as the game has loaded it (walls already gone).
    static BoardLayout FromLevel(engine::GameObject& levelRoot);
};
