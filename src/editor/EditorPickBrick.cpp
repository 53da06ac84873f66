#include "editor/EditorPickBrick.h"

#include "editor/EditorParts.h"
#include "editor/EditorRotation.h"
#include "engine/scene/Props.h"
#include "progression/ConfigMan.h"

void EditorPickBrick::Awake() {
    Instance = this;
    selectedBrickImage = EditorParts::Get<engine::Image>(gameObject(), "selectedBrickImage");
    bricks = gameObject()->GetComponentsInChildren<EditorBrick>();
    auto offered = ConfigMan::Instance()->GetProductionElementDetails();
    for (size_t i = 0; i < bricks.size(); ++i) {
        bricks[i]->gameObject()->SetActive(i < offered.size());
        if (i < offered.size()) bricks[i]->Init(*offered[i]);
    }
    OnBrickClicked(1);
}

void EditorPickBrick::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EditorPickBrick::OnBrickClicked(int id) {
    ElementDetailConfig* element = ConfigMan::Instance()->GetElementDetailConfig(id);
    if (!element) return;
    selected_ = *element;
    if (EditorRotation::Instance) EditorRotation::Instance->ResetRotation();
    if (selectedBrickImage) selectedBrickImage->SetSprite("SquareUI", selected_.image);
    for (EditorBrick* b : bricks) {
        auto* frame = EditorParts::Get<engine::Image>(b->gameObject(), "frame");
        if (frame) frame->gameObject()->SetActive(b->config.id == id);
    }
}

void EditorBrick::Awake() {
    if (auto* b = gameObject()->GetComponent<engine::Button>())
        b->onClick = [this] {
            if (EditorPickBrick::Instance) EditorPickBrick::Instance->OnBrickClicked(config.id);
        };
}

void EditorBrick::Init(const ElementDetailConfig& element) {
    config = element;
    if (auto* icon = EditorParts::Get<engine::Image>(gameObject(), "icon")) icon->SetSprite("SquareUI", element.image);
}

void EditorSelectBrick::Load(const engine::Props& p) { brickId = p.Int("brickId", brickId); }

void EditorSelectBrick::Awake() {
    if (auto* b = gameObject()->GetComponent<engine::Button>())
        b->onClick = [this] {
            if (EditorPickBrick::Instance) EditorPickBrick::Instance->OnBrickClicked(brickId);
        };
}
