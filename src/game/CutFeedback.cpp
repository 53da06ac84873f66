/*
 * Plays the short effects after a line is released, both through one helper that runs a step over
 * time and then destroys the object. Flash makes a new stroke for this, while Refuse takes over
 * the drawn line itself, which is gone once the tween ends.
 */
#include "game/CutFeedback.h"

#include "engine/app/FaultGuard.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tween.h"
#include "progression/AppConstant.h"

#include <glm/geometric.hpp>

#include <cmath>

using engine::GameObject;

namespace {

void FadeThenRemove(GameObject* line, float seconds, std::function<void(GameObject&, float)> step) {
    // The object may be destroyed before the tween ends, so both callbacks go through a Ref and do
    // nothing once it is gone.
    engine::Ref<GameObject> ref(line);
    engine::Tween t;
    t.Custom(seconds, [ref, step](float k) {
        if (auto* g = ref.get()) step(*g, k);
    }).Call([ref] {
        if (auto* g = ref.get()) GameObject::Destroy(g);
    }).Owner(line);
    engine::Timeline::Get().Play(std::move(t));
}

}  // namespace

void CutFeedback::Flash(GameObject* parent, const std::string& linePrefab, glm::vec2 start, glm::vec2 end) {
    GameObject* flash = nullptr;
    try {
        flash = engine::Prefab::Instantiate(AppConstant::GamePrefix + linePrefab, parent);
    } catch (const std::exception& e) {
        engine::FaultGuard::Report("cut flash not shown", e);
        return;
    }
    flash->name = "CutFlash";
    auto* line = flash->GetComponent<engine::LineRenderer>();
    if (!line) return;
    line->SetPositions({{start, 0.f}, {end, 0.f}});
    line->width = 0.2f;
    for (auto& key : line->colorGradient.colorKeys) key.color = glm::vec3(1.f, 0.97f, 0.78f);
    FadeThenRemove(flash, kFlashSeconds, [](GameObject& g, float k) {
        if (auto* l = g.GetComponent<engine::LineRenderer>()) {
            // Halfway, at k = 0.5, the alpha is 0.85 * 0.25, about 0.21, and the width is 0.28.
            l->color.a = 0.85f * (1.f - k) * (1.f - k);
            l->width = 0.2f + 0.16f * k;  // the light spreads as it fades
        }
    });
}

void CutFeedback::Refuse(GameObject* line, glm::vec2 start, glm::vec2 end) {
    glm::vec2 d = end - start;
    float len = glm::length(d);
    glm::vec2 across = len > 1e-5f ? glm::vec2(-d.y, d.x) / len : glm::vec2(0.f, 1.f);
    glm::vec3 rest = line->localPosition;
    line->name = "RefusedLine";
    FadeThenRemove(line, kRefuseSeconds, [across, rest](GameObject& g, float k) {
        // Three full swings that die out: the shake is zero at both ends, and each step offsets
        // the line from its rest position afresh, so nothing adds up.
        float shake = 0.09f * (1.f - k) * std::sin(k * 6.f * 3.14159265f);
        g.localPosition = rest + glm::vec3(across * shake, 0.f);
        if (auto* l = g.GetComponent<engine::LineRenderer>()) l->color.a = 1.f - k * k;
    });
}
