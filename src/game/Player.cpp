/*
 * Reads an actor's kind from its prefab and plays the short motions the game asks of it. The kind
 * picks which animation component is looked up; the tweens are owned by this component.
 */
#include "game/Player.h"

#include "engine/json/Json.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/tween/Tween.h"
#include "game/PigAnim.h"
#include "game/WolfAnim.h"

#include <glm/common.hpp>

#include <cmath>

void Player::Load(const engine::Props& p) {
    if (!p.Has("type")) return;
    // The raw JSON is read because the kind may be a name or a number.
    const auto& v = (*static_cast<const engine::Json*>(p.raw()))["type"];
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s == "Wolf") type = PlayerType::Wolf;
        else if (s == "Pig") type = PlayerType::Pig;
        else if (s == "Grass") type = PlayerType::Grass;
        else throw engine::AssetError(p.where() + ": type must be Wolf, Pig or Grass");
        return;
    }
    // Numbers outside 1 to 3 are refused before the cast, so type holds a known kind.
    int t = p.Int("type", 1);
    if (t < 1 || t > 3) throw engine::AssetError(p.where() + ": type must be 1 (wolf), 2 (pig) or 3 (grass)");
    type = static_cast<PlayerType>(t);
}

void Player::ShowRunAnim() {
    if (type == PlayerType::Wolf) {
        if (auto* a = gameObject()->GetComponent<WolfAnim>()) a->PlayAnim(static_cast<int>(WolfAnimType::Walk), true);
    } else if (type == PlayerType::Pig) {
        if (auto* a = gameObject()->GetComponent<PigAnim>()) a->PlayAnim(static_cast<int>(PigAnimType::Walk), true);
    }
}

void Player::ShowStarve() {
    auto looks = gameObject()->GetComponentsInChildren<engine::SpriteRenderer>();
    // Only the first sprite found is paled. The Refs let the tween skip a sprite or actor
    // destroyed within its 0.9 seconds.
    engine::Ref<engine::SpriteRenderer> sprite(looks.empty() ? nullptr : looks.front());
    engine::Ref<engine::GameObject> self(gameObject());
    float rest = gameObject()->localRotation;
    engine::Tween t;
    // The sine makes four full waves as k goes from 0 to 1. At k = 1/16 it peaks at 10 * 15/16 =
    // 9.375 from rest, and at k = 1 the actor is back at rest.
    t.Custom(0.9f, [sprite, self, rest](float k) {
        // Four shivers that die down, while the colour drains.
        if (auto* g = self.get()) g->localRotation = rest + 10.f * (1.f - k) * std::sin(k * 8.f * 3.14159265f);
        if (auto* s = sprite.get()) s->color = glm::mix(glm::vec4(1.f), kStarvedColor, k);
    }).Owner(this);
    engine::Timeline::Get().Play(std::move(t));
}

void Player::MoveToMiddle(glm::vec2 mid, std::function<void()> end) {
    ShowRunAnim();
    engine::Tween t;
    t.MoveTo(gameObject(), {mid.x, mid.y, 0.f}, 0.5f).Owner(this);
    // Runs once the half-second move is over; an empty callback is left out.
    if (end) t.Call(std::move(end));
    engine::Timeline::Get().Play(std::move(t));
}
