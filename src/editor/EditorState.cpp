/*
 * Holds the selected brick state and shows its image, while separate selector buttons choose a
 * state directly. The two meet through EditorState::Instance, and each selection passes through
 * OnStateSelected, which keeps the id in range.
 */
#include "editor/EditorState.h"

#include "editor/EditorParts.h"
#include "editor/EditorPickBrick.h"
#include "engine/scene/Props.h"
#include "progression/ConfigMan.h"

#include <algorithm>

void EditorState::Awake() {
    Instance = this;
    image = EditorParts::Get<engine::Image>(gameObject(), "imgState");
    EditorParts::OnPress(gameObject(), "btnPre", [this] { OnPreClicked(); });
    EditorParts::OnPress(gameObject(), "btnNext", [this] { OnNextClicked(); });
    OnStateSelected(stateId);
}

void EditorState::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a newer instance stays registered.
    if (Instance == this) Instance = nullptr;
}

void EditorState::OnStateSelected(int id) {
    BrickStateConfig* last = ConfigMan::Instance()->GetMaxStateConfig();
    // With a highest id of 4, 5 becomes 4 and -1 becomes 0; without any state config the id is 0.
    stateId = std::clamp(id, 0, last ? last->id : 0);
    if (auto* state = GetBrickStateConfig(); state && image) image->SetSprite("SquareUI", state->image);
}

BrickStateConfig* EditorState::GetBrickStateConfig() { return ConfigMan::Instance()->GetBrickStateConfig(stateId); }

void EditorSelectState::Load(const engine::Props& p) { stateId = p.Int("stateId", stateId); }

void EditorSelectState::Awake() {
    if (auto* b = gameObject()->GetComponent<engine::Button>())
        b->onClick = [this] {
            // Both instances are looked up at click time, so the order in which components wake
            // does not matter.
            if (EditorState::Instance) EditorState::Instance->OnStateSelected(stateId);
            if (EditorPickBrick::Instance) EditorPickBrick::Instance->OnBrickClicked(1);
        };
}
