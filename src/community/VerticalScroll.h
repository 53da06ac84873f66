#pragma once
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class GameObject;
}

// A vertical list under this object's rectangle: the child "content" holds
// rows of `rowHeight` from its top, and finger 0 drags it up and down once it
// has moved a few units, or the mouse wheel over it turns. Rows wholly outside the view are switched off; what
// sticks out is covered by the screen's header, drawn after the list.
class VerticalScroll : public engine::Component {
public:
    engine::GameObject* content = nullptr;
    float rowHeight = 196.f;
    float dragThreshold = 12.f;  // canvas units
    float wheelStep = 98.f;      // canvas units a notch of the mouse wheel moves

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Update() override;

    // Lays `rows` out from the top and scrolls back there.
    void SetRows(std::vector<engine::GameObject*> rows);
    // How far the list is scrolled down, canvas units (0 at the top).
    float offset() const { return offset_; }
    void SetOffset(float offset);  // clamped to the list's travel
    float Travel() const;
    // True from the moment a press became a drag until its release has been
    // handled: a row's click during it is the end of a drag, not a tap.
    bool dragging() const { return state_ == State::Dragging; }

private:
    void Place();
    float ViewHeight() const;
    enum class State { Idle, Pressed, Dragging } state_ = State::Idle;
    std::vector<engine::GameObject*> rows_;
    float offset_ = 0.f;
    float dragFromY_ = 0.f, dragFromOffset_ = 0.f;
};
