/*
 * Derives height and squash from one cosine value, relative to the position and scale captured in
 * Start, so nothing drifts over time.
 */
#include "core/anim/IdleBob.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/time/Time.h"

#include <cmath>

void IdleBob::Load(const engine::Props& p) {
    height = p.Float("height", height);
    period = p.Float("period", period);
    phase = p.Float("phase", phase);
}

void IdleBob::Start() {
    rest_ = gameObject()->localPosition;
    scale_ = gameObject()->localScale;
    // A phase of 0.5 with a period of 1.6 starts 0.8 s in, at the top.
    t_ = phase * period;
}

void IdleBob::Update() {
    if (period <= 0.f) return;
    t_ = std::fmod(t_ + engine::Time::deltaTime(), period);
    float k = t_ / period;
    float lift = 0.5f - 0.5f * std::cos(k * 6.2831853f);  // 0 at rest, 1 at the top
    gameObject()->localPosition.y = rest_.y + std::round(height * lift);
    // Whole hundredths of squash: the picture changes only when the shape does.
    float squash = std::round((1.f - lift) * 3.f) / 100.f;
    // At rest the squash is 0.03: 3% wider and 3% lower.
    gameObject()->localScale = {scale_.x * (1.f + squash), scale_.y * (1.f - squash), scale_.z};
}
