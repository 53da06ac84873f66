/*
 * Shows a count on a label; a button press only reaches its callback, so the owner must call
 * SetCount to change the number.
 */
#include "editor/EditorTotalValue.h"

#include "editor/EditorParts.h"

void EditorTotalValue::Awake() {
    lblCount = EditorParts::Get<engine::Label>(gameObject(), "lblCount");
    EditorParts::OnPress(gameObject(), "btnAdd", [this] { OnAddClicked(); });
    EditorParts::OnPress(gameObject(), "btnSub", [this] { OnSubClicked(); });
    SetCount(count);
}

void EditorTotalValue::SetCount(int value) {
    count = value;
    if (lblCount) lblCount->SetText(std::to_string(count));
}
