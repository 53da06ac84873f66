/*
 * Turns wheel and finger input into one offset and positions the rows from it. Update moves
 * between Idle, Pressed and Dragging and calls SetOffset, which limits the value and has Place
 * move the rows and switch off those out of view. The rows belong to the caller: SetRows only
 * stores their pointers, so it must be called again once they are destroyed.
 */
#include "community/VerticalScroll.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>

void VerticalScroll::Load(const engine::Props& p) {
    rowHeight = p.Float("rowHeight", rowHeight);
    dragThreshold = p.Float("dragThreshold", dragThreshold);
    wheelStep = p.Float("wheelStep", wheelStep);
}

void VerticalScroll::Bind(engine::PrefabRefs& refs) { content = refs.Object("content"); }

float VerticalScroll::ViewHeight() const {
    auto* r = gameObject()->GetComponent<engine::UIRect>();
    return r ? r->size.y : 0.f;
}

// Five rows of 196 make 980; in a view 600 high the list can travel 380. A list shorter than the
// view gives 0 and cannot move.
float VerticalScroll::Travel() const {
    return std::max(0.f, rowHeight * static_cast<float>(rows_.size()) - ViewHeight());
}

void VerticalScroll::SetRows(std::vector<engine::GameObject*> rows) {
    rows_ = std::move(rows);
    // A drag in progress is dropped with the old rows; scrolling by finger needs a new press.
    state_ = State::Idle;
    offset_ = 0.f;
    Place();
}

void VerticalScroll::SetOffset(float offset) {
    // NaN and infinity go back to the top, since clamp cannot bring a NaN into range.
    offset_ = std::isfinite(offset) ? std::clamp(offset, 0.f, Travel()) : 0.f;
    Place();
}

void VerticalScroll::Place() {
    if (!content) return;
    float top = ViewHeight() * 0.5f;
    content->localPosition.y = 0.f;
    for (size_t i = 0; i < rows_.size(); ++i) {
        engine::GameObject* row = rows_[i];
        // Rows are placed by their centre. With a view of 600 and no offset, row 0 lies at 300 -
        // 98 = 202; at offset 196 it lies at 398, its lower edge just on the top border, and is
        // switched off.
        float y = top - rowHeight * (static_cast<float>(i) + 0.5f) + offset_;
        row->localPosition.y = y;
        // Only rows that show any part of themselves are drawn and hit.
        row->SetActive(y - rowHeight * 0.5f < top && y + rowHeight * 0.5f > -top);
    }
}

void VerticalScroll::Update() {
    auto& input = engine::Input::Get();
    // Turning the wheel away from oneself goes back up the list.
    if (input.wheelNotches() != 0.f && state_ == State::Idle &&
        engine::UIRect::Of(*gameObject()).Contains(engine::Canvas::FromScreen(input.wheelPosition())))
        SetOffset(offset_ - input.wheelNotches() * wheelStep);
    const engine::Touch* touch = nullptr;
    for (auto& t : engine::Input::Get().touches())
        if (t.fingerId == 0) touch = &t;
    if (!touch) return;
    glm::vec2 at = engine::Canvas::FromScreen(touch->position);
    switch (touch->phase) {
        case engine::TouchPhase::Began:
            // A press outside the list leaves the state Idle, so sliding into the list later does
            // not scroll it.
            state_ = engine::UIRect::Of(*gameObject()).Contains(at) ? State::Pressed : State::Idle;
            dragFromY_ = at.y;
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            if (state_ == State::Pressed && std::abs(at.y - dragFromY_) > dragThreshold) {
                state_ = State::Dragging;
                // The drag is measured from here and not from the press, so the list does not jump
                // by the threshold: pressed at 0, it starts at 13 with the offset unchanged, and
                // at 33 has moved 20.
                dragFromY_ = at.y;
                dragFromOffset_ = offset_;
            }
            // Canvas y grows upwards: pulling the finger up shows later rows.
            if (state_ == State::Dragging) SetOffset(dragFromOffset_ + (at.y - dragFromY_));
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            state_ = State::Idle;
            break;
    }
}
