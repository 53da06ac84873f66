/*
 * Dresses the actors, ground and house of a level for play. Wolf and pig frames are picked by the
 * skin id current at load time, while a house also listens for skin changes and redraws itself.
 * Ground pieces shift their texture origin once, so that together they show one continuous
 * picture. The diamond and the top bar settle their visibility or place in Start.
 */
#include "game/Actors.h"

#include "game/LevelComponent.h"

#include "engine/scene/GameObject.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "core/Utils.h"
#include "progression/GameMan.h"

namespace {

constexpr float kIdleInterval = 0.12f;
constexpr float kWalkInterval = 0.06f;
const std::vector<int> kFrames{1, 2, 3, 4, 5, 6};

std::function<int(ItemType)>& SkinLookup() {
    static std::function<int(ItemType)> lookup;
    return lookup;
}

}  // namespace

int ActorSkinId(ItemType type) {
    // An empty function tests false, so without an override the id comes from the player's
    // profile.
    if (auto& lookup = SkinLookup()) return lookup(type);
    return PlayerMan::Instance()->GetCurrentSkinId(type);
}

void SetActorSkinLookup(std::function<int(ItemType)> lookup) { SkinLookup() = std::move(lookup); }

void LoadActorAnims(BaseAnim& anim, const std::string& animal, ItemType skinType) {
    std::string skin = std::to_string(ActorSkinId(skinType));
    // Wolf and pig share the indices taken from WolfAnimType below, which only works while both
    // enums agree.
    static_assert(int(WolfAnimType::Idle) == int(PigAnimType::Idle) && int(WolfAnimType::Walk) == int(PigAnimType::Walk));
    constexpr int idle = static_cast<int>(WolfAnimType::Idle), walk = static_cast<int>(WolfAnimType::Walk);
    anim.AddAnims(kFrames, animal + "_" + skin + "_", idle);
    anim.AddAnims(kFrames, animal + "run_" + skin + "_", walk);
    anim.AddTime(idle, kIdleInterval);
    anim.AddTime(walk, kWalkInterval);
    anim.PlayAnim(idle, true);
}

void GroundRenderer::Awake() {
    PolygonRenderer::Awake();
    // The texture covers the board in level units; keep it where it is on the
    // board by expressing its placement in this piece's own coordinates,
    // measured from the level's root (a preview may sit anywhere).
    if (!anchored_) {
        engine::GameObject* root = gameObject()->parent();
        while (root && !root->GetComponent<LevelComponent>()) root = root->parent();
        glm::vec3 p = gameObject()->WorldPosition();
        glm::vec2 offset = root ? root->InverseTransformPoint({p.x, p.y}) : glm::vec2(p.x, p.y);
        // A piece at (2, 1) from the level root moves an origin of (0, 0) to (-2, -1). With no
        // LevelComponent above it, the world position is used instead.
        uvOrigin -= offset;
        anchored_ = true;
    }
}

engine::Component* GroundRenderer::CloneInto(engine::GameObject& g) const {
    auto* r = new GroundRenderer();
    CopySettingsTo(*r);
    // Set before attaching, so that the clone's Awake skips the shift and keeps the origin it was
    // given.
    r->anchored_ = true;
    g.AttachComponent(std::unique_ptr<engine::Component>(r), true);
    return r;
}

void GameDiamond::Start() {
    auto* gm = GameMan::Instance();
    // A level being tried always shows it; otherwise a missing config hides it.
    bool show = gm->tryLevel || (gm->levelConfig && gm->levelConfig->id == PlayerMan::Instance()->GetPlayer().level);
    if (!show) gameObject()->SetActive(false);
}

void House::Start() {
    renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    TTEventDispatcher::Instance()->AddEventListener(AppConstant::UpdateSkin, TTListenerSelector::Make(this, &House::OnUpdateSkin));
    OnUpdateSkin(TTEvent{});
}

void House::OnDestroy() {
    TTEventDispatcher::Instance()->RemoveEventListener(AppConstant::UpdateSkin,
                                                       TTListenerSelector::Make(this, &House::OnUpdateSkin));
}

void House::OnUpdateSkin(const TTEvent&) {
    if (!renderer) return;
    int id = PlayerMan::Instance()->GetCurrentSkinId(ItemType::EGG_SKIN);
    renderer->SetSprite("SquareUI", "toilet_man_" + std::to_string(id));
}

void TopUI::Start() {
    if (Utils::IsNotchScreen()) gameObject()->localPosition.y -= 40.f;
}
