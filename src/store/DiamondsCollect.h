#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>

namespace engine {
class GameObject;
}
class CoinsManager;

// The game scene's diamond pickups: diamond images fly from the board to the
// scene's collected count.
class DiamondsCollect : public engine::Component {
public:
    static constexpr int kPoolSize = 10;
    static inline DiamondsCollect* Instance = nullptr;
    std::string diamondTemplate = "Prefabs/UI/FlyDiamond";  // under the game prefix

    void Load(const engine::Props& p) override;
    void Awake() override;
    void OnDestroy() override;

    // `startPos` is a canvas point; the images land on `target`'s centre.
    void PlayClaimAnim(glm::vec2 startPos, engine::GameObject* target, int rewardDiamonds, std::function<void()> endAction);
    // The canvas point a world point of the board shows at.
    static glm::vec2 CanvasPointOfWorld(glm::vec2 world);

private:
    CoinsManager* Flight();
};
