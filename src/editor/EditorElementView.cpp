#include "editor/EditorElementView.h"

#include "editor/EditorParts.h"
#include "editor/WormHelper.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"

void EditorElementView::Awake() { image = EditorParts::Get<engine::SpriteRenderer>(gameObject(), "image"); }

void EditorElementView::OnDestroy() {
    if (lblText) engine::GameObject::Destroy(lblText->gameObject());
    lblText = nullptr;
}

void EditorElementView::Init(const BrickConfig& brick, const ElementDetailConfig& element, engine::GameObject* labelParent) {
    brickConfig = brick;
    detail = element;
    if (!image) return;
    image->SetSprite("SquareUI", element.image);
    engine::GameObject* sprite = image->gameObject();
    float w = static_cast<float>(element.GetWidth()) * kSpriteToCell;
    sprite->localScale = {element.flip ? -w : w, static_cast<float>(element.GetHeight()) * kSpriteToCell, 1.f};
    float turn = element.rotation > 0 ? -static_cast<float>(element.rotation) : WormHelper::ScreenRotation(brick.r);
    gameObject()->localRotation = turn;
    image->color.a = element.overlap ? 0.6f : 1.f;
    if (brick.g > 0 && labelParent) {
        engine::GameObject* label = engine::GameObject::Create("lblText", labelParent);
        auto* rect = label->AddComponent<engine::UIRect>();
        rect->size = {60.f, 40.f};
        lblText = label->AddComponent<engine::Label>();
        lblText->fontSize = 26.f;
        lblText->outline = 2.f;
        lblText->SetText(std::to_string(brick.g));
        if (auto* cam = engine::Camera::main()) {
            glm::vec3 w3 = gameObject()->WorldPosition();
            glm::vec2 canvas = engine::Canvas::FromScreen(cam->WorldToScreenPoint({w3.x, w3.y}));
            glm::vec2 origin = engine::UIRect::Of(*labelParent).centre;
            label->localPosition = {canvas.x - origin.x, canvas.y - origin.y, 0.f};
        }
    }
}
