#pragma once
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class GameObject;
}

// The root of a level layout: finds its ground and actors.
class LevelComponent : public engine::Component {
public:
    std::vector<engine::GameObject*> players;
    engine::GameObject* ground = nullptr;

    void Init(bool tryMode);
    std::vector<engine::GameObject*>& GetPlayers() { return players; }
    engine::GameObject* GetGround() { return ground; }
    // For previews: sprites drawn inside a mask, no bodies, no walls.
    void InitLevel(int index);
};
