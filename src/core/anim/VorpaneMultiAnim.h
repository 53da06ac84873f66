#pragma once
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// A marker that sweeps back and forth over three zones (a multiplier bar):
// x from -150 to 150 at 308 units a second, bouncing at both ends, until
// stopped. The zone is 0 in the middle cell, 1 beside it, 2 at the ends.
class VorpaneMultiAnim : public engine::Component {
public:
    static constexpr float kHalfRange = 150.f;
    static constexpr float kSpeed = 308.f;
    static constexpr float kCell = kHalfRange / 2.5f;

    engine::GameObject* indicator = nullptr;  // the descendant named "indicator"

    void Stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }
    int GetPercentIndex() const;

    void Bind(engine::PrefabRefs& refs) override;
    void Update() override;

private:
    float direction_ = 1.f;
    bool stopped_ = false;
};
