/*
 * Draws a skin cell from its config record and the player's profile, and turns a tap into a change
 * of the worn skin. Init stores the record and draws at once; after that the UpdateSkin event
 * makes the cell draw itself again. Ownership and use are asked of PlayerMan on each draw, so the
 * cell holds no copy of them that could go stale.
 */
#include "skins/VorpaneSkinItemComponent.h"

#include "core/AudioPlayer.h"
#include "core/Utils.h"
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/Constant.h"

void VorpaneSkinItemComponent::Bind(engine::PrefabRefs& refs) {
    spSelect = refs.Get<engine::Image>("spSelect");
    spSkin = refs.Get<engine::Image>("spSkin");
    spLock = refs.Get<engine::Image>("spLock");
}

void VorpaneSkinItemComponent::Awake() {
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { SkinClicked(); };
    TTEventDispatcher::Instance()->AddEventListener(
        Constant::UpdateSkin, TTListenerSelector::Make(this, &VorpaneSkinItemComponent::OnUpdateSkin));
}

void VorpaneSkinItemComponent::OnDestroy() {
    // Undoes the registration made in Awake, so the dispatcher does not keep calling a destroyed
    // cell.
    TTEventDispatcher::Instance()->RemoveEventListener(
        Constant::UpdateSkin, TTListenerSelector::Make(this, &VorpaneSkinItemComponent::OnUpdateSkin));
}

void VorpaneSkinItemComponent::OnUpdateSkin(const TTEvent&) { Refresh(); }

void VorpaneSkinItemComponent::Init(const SkinConfigPtr& config, int index, ItemType type) {
    itemType = type;
    skinConfig = config;
    itemIndex = index;
    Refresh();
}

// False without a record, which lets IsInUse and SkinClicked read skinConfig->id once this has
// returned true.
bool VorpaneSkinItemComponent::IsOwned() const {
    return skinConfig && PlayerMan::Instance()->HasSkin(skinConfig->id, itemType);
}

bool VorpaneSkinItemComponent::IsInUse() const {
    return IsOwned() && PlayerMan::Instance()->GetCurrentSkinId(itemType) == skinConfig->id;
}

void VorpaneSkinItemComponent::Refresh() {
    if (!skinConfig) {
        gameObject()->SetActive(false);
        return;
    }
    // Undoes the hiding done for a null record. Both marks are then cleared, so the branches below
    // switch on just what applies now.
    gameObject()->SetActive(true);
    spLock->gameObject()->SetActive(false);
    spSelect->gameObject()->SetActive(false);
    engine::Log::Info("skinConfig.image:" + skinConfig->image);
    Utils::SetSpriteFrame(spSkin, "SkinsUI", skinConfig->image);
    if (IsOwned()) {
        spSkin->color = normalMaterial;
        spSelect->gameObject()->SetActive(IsInUse());
    } else {
        spSkin->color = outlineMaterial;
        spLock->gameObject()->SetActive(true);
    }
    // The portrait at its natural size.
    if (const engine::Sprite* s = Utils::GetSpriteFrame("SkinsUI", skinConfig->image))
        if (auto* r = spSkin->gameObject()->GetComponent<engine::UIRect>()) r->size = {float(s->w), float(s->h)};
}

void VorpaneSkinItemComponent::SkinClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!IsOwned()) return;
    // Nothing is redrawn here; the selection frame follows when Refresh runs.
    PlayerMan::Instance()->SetCurrentSkinId(skinConfig->id, itemType, true);
}
