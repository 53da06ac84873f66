#pragma once
#include "engine/scene/Component.h"

// A puff of smoke where animals fought: six frames, then it removes itself.
class SmokeEffect : public engine::Component {
public:
    float frameSeconds = 0.08f;
    void Load(const engine::Props& p) override;
    void Update() override;

private:
    float elapsed_ = 0.f;
};
