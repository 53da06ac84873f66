#pragma once
#include "engine/scene/Component.h"
#include "levelformat/LevelLayout.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

// An actor the judgement looks at: a wolf, a pig or a grass tuft.
class Player : public engine::Component {
public:
    PlayerType type = PlayerType::Wolf;
    void Load(const engine::Props& p) override;
    // Wolves and pigs run in a loop; grass never animates.
    void ShowRunAnim();
    void MoveToMiddle(glm::vec2 mid, std::function<void()> end);
    // A pig left without grass: it shivers and pales.
    void ShowStarve();
    static constexpr glm::vec4 kStarvedColor{0.62f, 0.66f, 0.74f, 1.f};
};
