#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

// A gentle breathing bob: the object rises and settles by `height` canvas
// units every `period` seconds, squashing a little as it lands. `phase`
// (0..1) keeps two bobbing neighbours out of step.
class IdleBob : public engine::Component {
public:
    float height = 6.f;
    float period = 1.6f;
    float phase = 0.f;
    void Load(const engine::Props& p) override;
    void Start() override;
    void Update() override;

private:
    glm::vec3 rest_{0.f};
    glm::vec3 scale_{1.f};
    float t_ = 0.f;
};
