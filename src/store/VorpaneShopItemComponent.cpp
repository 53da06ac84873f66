/*
 * Fills a shop cell for an entry sold for money and acts on its press. Refresh draws the entry: a
 * pack gets its two content labels, other entries a count and a picture. PurchaseClicked branches
 * on the price, playing a rewarded video at zero or less and otherwise starting a purchase by the
 * entry's pid.
 */
#include "store/VorpaneShopItemComponent.h"

#include "core/AudioPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"
#include "progression/Constant.h"
#include "store/ShopEntryRules.h"
#include "store/StoreMan.h"

void VorpaneShopItemComponent::Bind(engine::PrefabRefs& refs) {
    ShopCellComponent::Bind(refs);
    ndPopular = refs.Object("ndPopular");
    // Looked up as optional because only the pack cell has these labels; Refresh checks both
    // pointers before use.
    if (engine::GameObject* g = refs.Optional("lblPackHints")) lblPackHints = g->GetComponent<engine::Label>();
    if (engine::GameObject* g = refs.Optional("lblPackDiamonds")) lblPackDiamonds = g->GetComponent<engine::Label>();
}

void VorpaneShopItemComponent::Refresh() {
    // Everything below dereferences storeConfig, so a missing entry has to end here.
    if (!ShowPriceOrVideo(storeConfig ? ShopEntryRules::MoneyText(storeConfig->price) : "")) return;
    // The pack cell's picture and contents are its template's.
    if (storeConfig->type == StoreType::SpecialOffer) {
        // The pack's contents are fixed by the game, not by its entry.
        const LimitOfferConfig& pack = Constant::limitOfferConfig;
        if (lblPackHints) lblPackHints->SetText("x" + std::to_string(pack.hintCount));
        if (lblPackDiamonds) lblPackDiamonds->SetText("x" + std::to_string(pack.diamondsCount));
    } else {
        lblCount->SetText("+" + std::to_string(storeConfig->count));
        ShowNativeImage();
        // Set after ShowNativeImage so that this scale is the one that stays.
        if (storeConfig->type == StoreType::RemoveAds) imgItem->gameObject()->localScale = glm::vec3(1.f);
    }
    ndPopular->SetActive(storeConfig->popular);
}

void VorpaneShopItemComponent::PurchaseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!storeConfig) return;
    // The callback captures this copy and not the cell, which it therefore never touches.
    StoreConfigPtr entry = storeConfig;
    if (entry->price <= 0.f) {
        StoreMan::Instance()->CheckAndShowRewardVideo(
            ShopEntryRules::RewardLabel(entry->type, ShopEntryRules::Cell::Store), [entry](bool paid) {
                if (paid && entry->type == StoreType::Diamonds) StoreMan::Instance()->ShowDiamondsDlg(entry->count, nullptr);
            });
        return;
    }
    StoreMan::Instance()->Purchase(entry->pid, nullptr);
}
