/*
 * Steps a sprite through smoke_1 to smoke_6 by elapsed time, then destroys its object.
 */
#include "game/SmokeEffect.h"

#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/time/Time.h"

void SmokeEffect::Load(const engine::Props& p) { frameSeconds = p.Float("frameSeconds", frameSeconds); }

void SmokeEffect::Update() {
    elapsed_ += engine::Time::deltaTime();
    // At 0.08 a frame, 0.20 seconds gives 2, shown as smoke_3; the puff ends at about 0.48
    // seconds.
    int frame = static_cast<int>(elapsed_ / frameSeconds);
    if (frame >= 6) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    if (auto* r = gameObject()->GetComponent<engine::SpriteRenderer>()) r->sprite = "smoke_" + std::to_string(frame + 1);
}
