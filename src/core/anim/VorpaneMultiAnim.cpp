/*
 * Moves the indicator each frame and derives the zone from its distance to the centre.
 */
#include "core/anim/VorpaneMultiAnim.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Time.h"

#include <cmath>

void VorpaneMultiAnim::Bind(engine::PrefabRefs& refs) { indicator = refs.Object("indicator"); }

void VorpaneMultiAnim::Update() {
    if (stopped_ || !indicator) return;
    float x = indicator->localPosition.x + direction_ * kSpeed * engine::Time::deltaTime();
    // Reflect at the ends; a long frame may bounce more than once.
    while (x > kHalfRange || x < -kHalfRange) {
        if (x > kHalfRange) {
            // Mirrors the overshoot: x = 160 becomes 300 - 160 = 140, now moving left.
            x = 2.f * kHalfRange - x;
            direction_ = -1.f;
        } else {
            x = -2.f * kHalfRange - x;
            direction_ = 1.f;
        }
    }
    indicator->localPosition.x = x;
}

int VorpaneMultiAnim::GetPercentIndex() const {
    float ax = indicator ? std::abs(indicator->localPosition.x) : 0.f;
    // kCell is 60, so the zone changes at 30 and 90 on either side.
    if (ax < kCell * 0.5f) return 0;
    if (ax < kCell * 1.5f) return 1;
    return 2;
}
