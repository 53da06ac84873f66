/*
 * Keeps a count in step with its label, input field and buttons. Typed text, presses and SetCount
 * all meet in Change, which clamps, shows and reports the value; Load supplies the range and Awake
 * connects the controls.
 */
#include "editor/EditorAddSub.h"

#include "editor/EditorParts.h"

#include "engine/app/StrictNumber.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/ui/UI.h"

#include <limits>

void EditorAddSub::Load(const engine::Props& p) {
    count = p.Int("count", count);
    limit = p.Bool("limit", limit);
    minCount = p.Int("minCount", minCount);
    maxCount = p.Int("maxCount", maxCount);
}

void EditorAddSub::Awake() {
    lblCount = EditorParts::Get<engine::Label>(gameObject(), "lblCount");
    inputField = EditorParts::Get<engine::InputField>(gameObject(), "inputField");
    if (inputField) inputField->onValueChanged = [this](const std::string&) { OnInputFieldChanged(); };
    EditorParts::OnPress(gameObject(), "btnAdd", [this] { OnAddClicked(); });
    EditorParts::OnPress(gameObject(), "btnSub", [this] { OnSubClicked(); });
}

void EditorAddSub::OnInputFieldChanged() {
    if (!inputField) return;
    auto typed = engine::StrictNumber::Whole(inputField->text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!typed) {
        Show();  // not a whole number: the previous count stays
        return;
    }
    Change(static_cast<int>(*typed));
}

void EditorAddSub::Change(int value) {
    // Remembered before clamping. With the limit on and a maximum of 99, pressing plus at 99 gives
    // 100, which returns to 99 without calling onChanged; with the limit off, each value is
    // reported.
    bool inside = value >= minCount && value <= maxCount;
    if (limit && value < minCount) value = minCount;
    if (limit && value > maxCount) value = maxCount;
    count = value;
    Show();
    if ((!limit || inside) && onChanged) onChanged(count);
}

void EditorAddSub::Show() {
    std::string text = std::to_string(count);
    if (lblCount) lblCount->SetText(text);
    // Corrects the field after clamping, so a typed 150 turns into 99.
    if (inputField && inputField->text != text) inputField->text = text;
}
