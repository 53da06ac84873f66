#pragma once
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"

// The ground of a level: a polygon filled with the board-wide ground texture.
class GroundRenderer : public engine::PolygonRenderer {
public:
    GroundRenderer() { texture = "Vorpane/Textures/ground"; }
    void Awake() override;
    engine::Component* CloneInto(engine::GameObject& g) const override;

private:
    bool anchored_ = false;
};

// Interim: frame animation of wolves and pigs arrives with the actors work.
class WolfAnim : public engine::Component {};
class PigAnim : public engine::Component {};
// Interim: the house skin arrives with the actors work.
class House : public engine::Component {};

// A diamond shows only when the level is played at the player's furthest level.
class GameDiamond : public engine::Component {
public:
    void Start() override;
};
