/*
 * Shows an item priced in diamonds and sells it on a press. A price of zero or less leads to a
 * rewarded video, a price above the balance opens the shop on its diamonds tab, and otherwise the
 * item is granted and its price deducted.
 */
#include "store/VorpaneShopPropItemComponent.h"

#include "core/AudioPlayer.h"
#include "core/Utils.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "store/ShopEntryRules.h"
#include "store/StoreMan.h"
#include "store/VorpaneShopComponent.h"

void VorpaneShopPropItemComponent::Refresh() {
    if (!ShowPriceOrVideo(storeConfig ? std::to_string(ShopEntryRules::DiamondPrice(storeConfig->price)) : "")) return;
    lblCount->SetText("+" + std::to_string(storeConfig->count));
    // Without an image of its own, the entry keeps the picture already in the cell.
    if (!storeConfig->image.empty()) ShowNativeImage();
}

void VorpaneShopPropItemComponent::PurchaseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!storeConfig) return;
    StoreConfigPtr entry = storeConfig;
    if (entry->price <= 0.f) {
        StoreMan::Instance()->CheckAndShowRewardVideo(
            ShopEntryRules::RewardLabel(entry->type, ShopEntryRules::Cell::Item), [entry](bool paid) {
                if (paid) ShopEntryRules::GrantItemEntry(*entry);
            });
        return;
    }
    auto* player = PlayerMan::Instance();
    // A balance equal to the price is enough: 100 diamonds buy an item that costs 100.
    if (entry->price > static_cast<float>(player->GetDiamonds())) {
        VorpaneShopComponent::CreateAndPop(ShopType::Diamonds);
        return;
    }
    // The diamonds go now; the item comes when its popup closes.
    ShopEntryRules::GrantItemEntry(*entry);
    player->AddDiamonds(-ShopEntryRules::DiamondPrice(entry->price), "item", entry->name, entry->count, false);
}
