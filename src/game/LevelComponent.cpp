#include "game/LevelComponent.h"

#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/slicing/Sliceable2D.h"

using engine::GameObject;

void LevelComponent::Init(bool tryMode) {
    GameObject* root = gameObject();
    players.clear();
    ground = nullptr;
    // Last child first: actors end up in reverse child order.
    for (size_t i = root->childCount(); i-- > 0;) {
        GameObject* c = root->child(i);
        if (c->tag == "Player") players.push_back(c);
        else if (c->tag == "Ground") ground = c;  // walking backwards, the first in child order stays
        else if (c->tag == "Wall" && !tryMode) GameObject::Destroy(c);
    }
    // Baked colliders must stay as they are while the ground is cut.
    root->ForEachDescendant([](GameObject& g) {
        for (auto& comp : g.components())
            if (dynamic_cast<engine::PolygonColliderGenerator*>(comp.get())) GameObject::DestroyComponent(comp.get());
    });
}

void LevelComponent::InitLevel(int index) {
    gameObject()->ForEachDescendant([](GameObject& g) {
        for (auto& comp : g.components())
            if (auto* r = dynamic_cast<engine::SpriteRenderer*>(comp.get())) {
                r->sortingOrder = g.tag == "Maze" ? 0 : 1;
                g.localPosition.z = -1.f;
            }
        if (g.tag == "Wall") GameObject::Destroy(&g);
    });
}
