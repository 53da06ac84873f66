#pragma once
#include "core/TTEventDispatcher.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "game/PigAnim.h"
#include "game/WolfAnim.h"
#include "profile/ItemType.h"

#include <functional>
#include <string>

// The ground of a level: a polygon filled with the board-wide ground texture.
class GroundRenderer : public engine::PolygonRenderer {
public:
    GroundRenderer() { texture = "Vorpane/Textures/ground"; }
    void Awake() override;
    engine::Component* CloneInto(engine::GameObject& g) const override;

private:
    bool anchored_ = false;
};

// The skin id actors are drawn in: the player's current skin of that kind,
// read once when an actor starts.
int ActorSkinId(ItemType type);
// Tests: other skins while the profile keeps none (Interim); null restores it.
void SetActorSkinLookup(std::function<int(ItemType)> lookup);

// Wolf and pig frames: Idle "<animal>_<skin>_1..6" every 0.12 s and Walk
// "<animal>run_<skin>_1..6" every 0.06 s; plays Idle in a loop.
void LoadActorAnims(BaseAnim& anim, const std::string& animal, ItemType skinType);

// The pig's house, drawn in the current pig skin.
class House : public engine::Component {
public:
    engine::SpriteRenderer* renderer = nullptr;
    void Start() override;
    void OnDestroy() override;
    void OnUpdateSkin(const TTEvent& e);
};

// A top bar that moves down on a screen with a notch.
class TopUI : public engine::Component {
public:
    void Start() override;
};


// A diamond shows only when the level is played at the player's furthest level.
class GameDiamond : public engine::Component {
public:
    void Start() override;
};
