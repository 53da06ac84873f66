#pragma once
#include "engine/scene/Component.h"

#include <functional>

namespace engine {
class GameObject;
}

// Interim: a horizontal scroll view until the engine has one. The content
// rectangle slides under this object's rectangle: position 0 shows its left
// edge, 1 its right edge; content no wider than the view stays at 0. Finger
// 0 drags it once it has moved a few units.
class ScrollView : public engine::Component {
public:
    engine::GameObject* content = nullptr;  // the descendant named "content"
    float dragThreshold = 10.f;             // canvas units
    std::function<void()> onBeginDrag;
    std::function<void()> onEndDrag;

    float horizontalNormalizedPosition() const { return position_; }
    void SetHorizontalNormalizedPosition(float p);  // clamped to 0..1
    bool dragging() const { return state_ == State::Dragging; }
    // Places the content again (after its size changed).
    void Refresh();

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Update() override;

private:
    float Travel() const;  // how far the content moves from 0 to 1, canvas units
    enum class State { Idle, Pressed, Dragging } state_ = State::Idle;
    float position_ = 0.f;
    float dragFromX_ = 0.f, dragFromPosition_ = 0.f;
};
