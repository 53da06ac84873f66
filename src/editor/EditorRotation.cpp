#include "editor/EditorRotation.h"

#include "editor/EditorParts.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"

void EditorRotation::Awake() {
    Instance = this;
    sprRotation = EditorParts::Child(gameObject(), "sprRotation");
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { OnRotationChanged(); };
    Show();
}

void EditorRotation::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EditorRotation::OnRotationChanged() {
    rotationType = static_cast<RotationType>((static_cast<int>(rotationType) + 1) % 4);
    Show();
}

void EditorRotation::ResetRotation() {
    rotationType = RotationType::Up;
    Show();
}

void EditorRotation::Show() {
    // UI pictures do not turn, so the step shows as an arrow glyph.
    static const char* kArrows[] = {"\u2191", "\u2192", "\u2193", "\u2190"};
    if (!sprRotation) return;
    if (auto* label = sprRotation->GetComponent<engine::Label>()) label->SetText(kArrows[static_cast<int>(rotationType)]);
}
