#include "game/Actors.h"

#include "engine/scene/GameObject.h"
#include "profile/PlayerMan.h"
#include "progression/GameMan.h"

void GroundRenderer::Awake() {
    PolygonRenderer::Awake();
    // The texture covers the board in world units; keep it where it is on the
    // board by expressing its placement in this piece's own coordinates.
    if (!anchored_) {
        glm::vec3 p = gameObject()->WorldPosition();
        uvOrigin -= glm::vec2(p.x, p.y);
        anchored_ = true;
    }
}

engine::Component* GroundRenderer::CloneInto(engine::GameObject& g) const {
    auto* r = new GroundRenderer();
    r->texture = texture;
    r->uvOrigin = uvOrigin;
    r->uvSize = uvSize;
    r->outlineColor = outlineColor;
    r->outlineWidth = outlineWidth;
    r->sortingOrder = sortingOrder;
    r->color = color;
    r->anchored_ = true;
    g.AttachComponent(std::unique_ptr<engine::Component>(r), true);
    return r;
}

void GameDiamond::Start() {
    auto* gm = GameMan::Instance();
    bool show = gm->tryLevel || (gm->levelConfig && gm->levelConfig->id == PlayerMan::Instance()->GetPlayer().level);
    if (!show) gameObject()->SetActive(false);
}
