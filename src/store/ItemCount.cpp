/*
 * Drives a button for one kind of item. Load reads the item kind and node names, Bind finds the
 * nodes and may take over the press, and Awake subscribes to "UpdateItem" and draws the first
 * state. Refresh asks PlayerMan for the count afresh, so the component keeps no copy that could go
 * stale. A press works through PlayerMan for the stock, ItemUseMarks for what is already in use on
 * the level, and the game scene for the effect.
 */
#include "store/ItemCount.h"

#include "store/ItemUseMarks.h"

#include "core/AudioPlayer.h"
#include "core/TTEventDispatcher.h"
#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/ui/UI.h"
#include "game/VorpaneGameScene.h"
#include "profile/EnumNames.h"
#include "profile/PlayerMan.h"
#include "progression/GameMan.h"
#include "store/VorpaneShopComponent.h"

void ItemCount::Load(const engine::Props& p) {
    std::string name = p.String("type", "HINT");
    auto parsed = enum_names::ParseItemType(name);
    // A misspelled type stops the load with the template's place in the message, instead of
    // leaving a button that works on the default item.
    if (!parsed) throw engine::AssetError(p.where() + ": ItemCount: unknown item type \"" + name + "\"");
    type = *parsed;
    plusName_ = p.String("ndPlus", "ndPlus");
    countName_ = p.String("ndCount", "ndCount");
    countTextName_ = p.String("lblCount", "lblCount");
    handlesPress_ = p.Bool("handlesPress", true);
}

void ItemCount::Bind(engine::PrefabRefs& refs) {
    ndPlus = refs.Object(plusName_);
    ndCount = refs.Object(countName_);
    lblCount = refs.Get<engine::Label>(countTextName_);
    if (!handlesPress_) return;
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { OnUseItemClicked(); };
}

void ItemCount::Awake() {
    TTEventDispatcher::Instance()->AddEventListener("UpdateItem", TTListenerSelector::Make(this, &ItemCount::OnUpdateItem));
    Refresh();
}

void ItemCount::OnDestroy() {
    TTEventDispatcher::Instance()->RemoveEventListener("UpdateItem",
                                                       TTListenerSelector::Make(this, &ItemCount::OnUpdateItem));
}

std::string ItemCount::CountText(int count) { return count >= 100 ? "99+" : std::to_string(count); }

void ItemCount::Refresh() {
    int count = PlayerMan::Instance()->GetItemCount(type);
    ndPlus->SetActive(count <= 0);
    ndCount->SetActive(count > 0);
    if (count > 0) lblCount->SetText(CountText(count));
}

// The event's data is not read, so a change to another kind of item also redraws this button, with
// the same result as before.
void ItemCount::OnUpdateItem(const TTEvent&) { Refresh(); }

void ItemCount::OnUseItemClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    auto* pm = PlayerMan::Instance();
    auto* gm = GameMan::Instance();
    VorpaneGameScene* scene = VorpaneGameScene::Instance;
    int count = pm->GetItemCount(type);
    // With no level loaded there is nothing to use the item on: a press opens the shop when the
    // count is zero and otherwise does nothing more.
    if (!scene || !scene->config) {
        if (count <= 0) VorpaneShopComponent::CreateAndPop(ShopType::Item);
        return;
    }
    int level = scene->config->id;
    bool inUse = ItemUseMarks::IsInUse(type, gm->levelListType, level);
    // The order of the tests decides the outcome. With 3 hints, the first press charges one and
    // sets the mark, and a second press on the same level reaches the last branch and is free. A
    // count of zero leads to the shop even if the mark is set. When the scene refuses the item and
    // some are left, nothing happens.
    if (scene->CanUseItem(type) && !inUse && count > 0) {
        pm->UseItem(type);
        ItemUseMarks::SetInUse(type, gm->levelListType, level);
        scene->UseItem(type);
    } else if (count <= 0) {
        VorpaneShopComponent::CreateAndPop(ShopType::Item);
    } else if (inUse && scene->CanUseItem(type)) {
        scene->UseItem(type);  // already paid for on this level: shown again for free
    }
}
