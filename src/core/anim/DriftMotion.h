#pragma once
#include "engine/scene/Component.h"

// Moves its object sideways at a steady speed (canvas units a second) and
// brings it back in from the other side once it has left the canvas: a cloud
// drifting over the sky. Positions stay on whole units, so a slow drift
// changes the picture only a few times a second.
class DriftMotion : public engine::Component {
public:
    float speed = 8.f;
    float halfSpan = 460.f;  // leaves past x = ±halfSpan
    void Load(const engine::Props& p) override;
    void Start() override;
    void Update() override;

private:
    float x_ = 0.f;
};
