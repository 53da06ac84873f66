/*
 * Starts diamond flights on one shared CoinsManager, which Flight makes on first use and finds
 * again later. PlayClaimAnim sends one image per diamond as far as the pool reaches, while Awake
 * and OnDestroy keep the Instance pointer to the current component.
 */
#include "store/DiamondsCollect.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"
#include "store/CoinsManager.h"

void DiamondsCollect::Load(const engine::Props& p) { diamondTemplate = p.String("template", diamondTemplate); }

void DiamondsCollect::Awake() { Instance = this; }

void DiamondsCollect::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

CoinsManager* DiamondsCollect::Flight() {
    if (auto* c = gameObject()->GetComponent<CoinsManager>()) return c;
    auto* c = gameObject()->AddComponent<CoinsManager>();
    c->Init(kPoolSize, gameObject(), AppConstant::GamePrefix + diamondTemplate);
    return c;
}

void DiamondsCollect::PlayClaimAnim(glm::vec2 startPos, engine::GameObject* target, int rewardDiamonds,
                                    std::function<void()> endAction) {
    // Nothing to fly: the end action still runs, so the caller's flow goes on.
    if (rewardDiamonds <= 0 || !target) {
        if (endAction) endAction();
        return;
    }
    glm::vec2 to = engine::UIRect::Of(*target).centre;
    // With a full pool of ten, 25 diamonds fly as ten images.
    Flight()->AddCoins(startPos, to, rewardDiamonds, nullptr, std::move(endAction));
}

glm::vec2 DiamondsCollect::CanvasPointOfWorld(glm::vec2 world) {
    auto* cam = engine::Camera::main();
    if (!cam) return world;
    return engine::Canvas::FromScreen(cam->WorldToScreenPoint(world));
}
