/*
 * Turns the sideways movement of one finger into a position from 0 to 1, which Refresh converts
 * into the content's x. Update goes from a press inside the view to a drag once the finger passes
 * the threshold, and back to idle on release; onEndDrag runs only if a drag had begun.
 */
#include "core/anim/ScrollView.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>

namespace {

// A rect that is missing or stretched gives no fixed width, so the resolved width is divided by
// its scale: 1800 at scale 2 gives 900.
float LocalWidth(const engine::GameObject& g) {
    if (auto* r = g.GetComponent<engine::UIRect>(); r && !r->stretch) return r->size.x;
    auto rect = engine::UIRect::Of(g);
    return rect.scale > 0.f ? rect.size.x / rect.scale : 0.f;
}

}  // namespace

void ScrollView::Load(const engine::Props& p) { dragThreshold = p.Float("dragThreshold", dragThreshold); }

void ScrollView::Bind(engine::PrefabRefs& refs) { content = refs.Optional("content"); }

// Uses resolved sizes, not LocalWidth, to match the canvas units of the touch.
float ScrollView::Travel() const {
    if (!content) return 0.f;
    return std::max(0.f, engine::UIRect::Of(*content).size.x - engine::UIRect::Of(*gameObject()).size.x);
}

void ScrollView::SetHorizontalNormalizedPosition(float p) {
    // Content no wider than the view cannot scroll: it stays at 0.
    bool scrolls = content && LocalWidth(*content) > LocalWidth(*gameObject());
    // clamp would let NaN through to the content's x, so a value that is not finite becomes 0.
    position_ = scrolls && std::isfinite(p) ? std::clamp(p, 0.f, 1.f) : 0.f;
    Refresh();
}

void ScrollView::Refresh() {
    if (!content) return;
    // Content centred on the view's left edge plus half its width, moved left by the position.
    float w = LocalWidth(*gameObject()), c = LocalWidth(*content);
    // With a view of 900 and content of 2700, position 0 gives x = 900 with the left edges level,
    // and 1 gives -900 with the right edges level.
    content->localPosition.x = -w * 0.5f + c * 0.5f - position_ * std::max(0.f, c - w);
}

void ScrollView::Update() {
    const engine::Touch* touch = nullptr;
    for (auto& t : engine::Input::Get().touches())
        if (t.fingerId == 0) touch = &t;
    if (!touch) return;
    glm::vec2 at = engine::Canvas::FromScreen(touch->position);
    switch (touch->phase) {
        case engine::TouchPhase::Began:
            if (engine::UIRect::Of(*gameObject()).Contains(at)) {
                state_ = State::Pressed;
                dragFromX_ = at.x;
            }
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            if (state_ == State::Pressed && std::abs(at.x - dragFromX_) > dragThreshold) {
                state_ = State::Dragging;
                // Measuring from here and not from the press keeps the content from leaping by the
                // threshold.
                dragFromX_ = at.x;
                dragFromPosition_ = position_;
                if (onBeginDrag) onBeginDrag();
            }
            if (state_ == State::Dragging) {
                float travel = Travel();
                // Moving right lowers the position: 180 units over a travel of 1800 take off 0.1.
                if (travel > 0.f) SetHorizontalNormalizedPosition(dragFromPosition_ - (at.x - dragFromX_) / travel);
            }
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled: {
            bool wasDragging = state_ == State::Dragging;
            state_ = State::Idle;
            if (wasDragging && onEndDrag) onEndDrag();
            break;
        }
    }
}
