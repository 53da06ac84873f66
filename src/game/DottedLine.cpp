/*
 * Draws a line as a row of dot objects and recolours dots for dark mode. DrawDottedLine only
 * appends positions, Render puts a dot on each of them, and Clear parks those dots for reuse.
 * Clear has to come before the next line is drawn, or the old positions are rendered again.
 */
#include "game/DottedLine.h"

#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/Constant.h"

#include <glm/geometric.hpp>

using engine::GameObject;

void DottedLine::Load(const engine::Props& p) {
    Dot = p.String("dot", Dot);
    Size = p.Float("size", Size);
    Delta = p.Float("delta", Delta);
}

void DottedLine::DrawDottedLine(glm::vec3 start, glm::vec3 end) {
    float length = glm::distance(start, end);
    glm::vec3 u = length <= 1e-5f ? glm::vec3(0.f) : (end - start) / length;
    glm::vec3 p = start;
    // Steps add up in single precision; no dot at the start or near the end.
    while (true) {
        p += u * Delta;
        // With a length of 1 and a Delta of 0.4, dots land at 0.4 and 0.8, and the step to 1.2
        // ends the loop.
        if (glm::distance(start, p) > length) break;
        if (glm::distance(p, end) > 0.1f) positions.push_back(p);
        // A zero-length line has no direction, so p never moves and only this break ends the loop.
        if (length <= 1e-5f) break;
    }
}

GameObject* DottedLine::TakeDot() {
    if (!cachedDots.empty()) {
        GameObject* d = cachedDots.back();
        cachedDots.pop_back();
        // A reused dot keeps the size it was made with and gets its place from Render.
        d->SetActive(true);
        return d;
    }
    GameObject* d = engine::Prefab::Instantiate(AppConstant::GamePrefix + Dot, gameObject());
    d->localPosition = {0.f, 0.f, 0.f};
    d->localRotation = 0.f;
    d->localScale = glm::vec3(Size);
    return d;
}

void DottedLine::Render() {
    for (const auto& pos : positions) {
        GameObject* d = TakeDot();
        d->SetWorldPosition(pos);
        dots.push_back(d);
    }
}

void DottedLine::Clear() {
    if (positions.empty()) return;
    for (GameObject* d : dots) {
        d->SetActive(false);
        cachedDots.push_back(d);
    }
    dots.clear();
    positions.clear();
}

void DotComponent::Awake() {
    TTEventDispatcher::Instance()->AddEventListener(Constant::UpdateDarkMode,
                                                    TTListenerSelector::Make(this, &DotComponent::OnUpdateDarkMode));
    // Colours the dot at once; the event covers later switches.
    Apply();
}

void DotComponent::OnDestroy() {
    TTEventDispatcher::Instance()->RemoveEventListener(Constant::UpdateDarkMode,
                                                       TTListenerSelector::Make(this, &DotComponent::OnUpdateDarkMode));
}

void DotComponent::OnUpdateDarkMode(const TTEvent&) { Apply(); }

void DotComponent::Apply() {
    bool dark = PlayerMan::Instance()->GetPlayer().darkMode;
    for (auto* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
        r->color = dark ? Constant::DarkDotColor : Constant::DotColor;
}
