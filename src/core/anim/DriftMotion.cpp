/*
 * Adds speed times frame time to a private x, wraps it and writes it out rounded.
 */
#include "core/anim/DriftMotion.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/time/Time.h"

#include <cmath>

void DriftMotion::Load(const engine::Props& p) {
    speed = p.Float("speed", speed);
    halfSpan = p.Float("halfSpan", halfSpan);
}

void DriftMotion::Start() { x_ = gameObject()->localPosition.x; }

void DriftMotion::Update() {
    x_ += speed * engine::Time::deltaTime();
    // The overshoot is kept: 461 becomes -459 with a halfSpan of 460.
    if (x_ > halfSpan) x_ -= 2.f * halfSpan;
    if (x_ < -halfSpan) x_ += 2.f * halfSpan;
    // x_ keeps the fraction, or small steps would be rounded away.
    gameObject()->localPosition.x = std::round(x_);
}
