#pragma once
#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

enum class PlayerType : int { Wolf = 1, Pig = 2, Grass = 3 };

// "wolf", "pig", "grass": how messages name a kind.
inline const char* KindName(PlayerType t) {
    switch (t) {
        case PlayerType::Wolf: return "wolf";
        case PlayerType::Pig: return "pig";
        case PlayerType::Grass: return "grass";
    }
    return "actor";
}

// A wolf, a pig or a grass tuft on the board.
struct LevelActor {
    std::string name;
    PlayerType type = PlayerType::Wolf;
    glm::vec2 position{0.f};
    float radius = 0.32f;
};

// Decoration the editor's try mode keeps; play never relies on it.
struct LevelWall {
    std::string name = "Wall";
    std::vector<glm::vec2> outline;  // may be empty
};

inline bool operator==(const LevelActor& a, const LevelActor& b) {
    return a.name == b.name && a.type == b.type && a.position == b.position && a.radius == b.radius;
}
inline bool operator==(const LevelWall& a, const LevelWall& b) { return a.name == b.name && a.outline == b.outline; }

// A level's board as plain data, in world units: what the game builds, the
// level tools cut, slide and judge, and the generator writes.
struct LevelLayout {
    // Where a finger draws on a 9:16 screen: between the top bar and the buttons.
    static constexpr float kScreenHalfWidth = 3.6f, kScreenHalfHeight = 4.6f;
    // The board must fit the view between the top bar and the buttons.
    static constexpr float kBoardHalfWidth = 3.35f, kBoardHalfHeight = 4.05f;
    // How far inside its piece an actor's centre must stand.
    static constexpr float kFooting = 0.4f;

    std::vector<std::vector<glm::vec2>> pieces;  // outlines, counter-clockwise
    std::vector<std::string> pieceNames;         // beside `pieces`; a missing or empty one is "PieceN"
    std::string groundTexture;                   // every piece's; "": the ground renderer's own
    std::vector<LevelActor> actors;
    std::optional<glm::vec2> diamond;
    float diamondRadius = 0.25f;
    std::optional<glm::vec2> house;
    std::vector<LevelWall> walls;

    bool operator==(const LevelLayout&) const = default;
};

