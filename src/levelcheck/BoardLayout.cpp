/*
 * Reads a loaded level's object tree into a plain layout of ground outlines, actors and diamond,
 * in world coordinates. Pieces come from the ground's children, actors and diamond from the root's
 * direct children only.
 */
#include "levelcheck/BoardLayout.h"

#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "game/Actors.h"
#include "game/LevelComponent.h"

BoardLayout BoardLayout::FromLevel(engine::GameObject& root) {
    BoardLayout layout;
    auto* level = root.GetComponent<LevelComponent>();
    // A level without a component or ground yields no pieces, but its actors are still read.
    if (level && level->GetGround())
        for (auto& piece : level->GetGround()->children())
            if (auto* c = piece->GetComponent<engine::PolygonCollider2D>()) layout.pieces.push_back(c->WorldPoints());
    for (size_t i = 0; i < root.childCount(); ++i) {
        engine::GameObject* g = root.child(i);
        if (auto* p = g->GetComponent<Player>()) {
            BoardActor a{g->name, p->type};
            // The collider's centre is preferred, as it can differ from the object's position.
            if (auto* c = g->GetComponent<engine::CircleCollider2D>()) {
                a.position = c->WorldCentre();
                a.radius = c->WorldRadius();
            } else {
                a.position = glm::vec2(g->WorldPosition());
            }
            layout.actors.push_back(a);
        } else if (g->GetComponent<GameDiamond>()) {
            // A diamond without a circle collider is left out; with several, the last one stays.
            if (auto* c = g->GetComponent<engine::CircleCollider2D>()) {
                layout.diamond = c->WorldCentre();
                layout.diamondRadius = c->WorldRadius();
            }
        }
    }
    return layout;
}
