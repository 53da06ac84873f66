/*
 * Asks what becomes of a tried skin and reports the answer through one callback. Diamonds or a
 * rewarded video both claim the skin and go through Keep, which gives true; the close button goes
 * straight to CloseDialog with `purchased` still false. `purchased` links these paths: it blocks a
 * second claim and is the value handed to the callback.
 */
#include "skins/VorpanePurchaseSkinComponent.h"

#include "engine/i18n/Localization.h"
#include "core/AudioPlayer.h"
#include "core/Utils.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/GameMan.h"
#include "store/StoreMan.h"
#include "store/VorpaneShopComponent.h"

VorpanePurchaseSkinComponent* VorpanePurchaseSkinComponent::CreateAndPop(int skinId, ItemType type,
                                                                         std::function<void(bool)> closeCallback) {
    auto* c = Open<VorpanePurchaseSkinComponent>(AppConstant::GamePrefix + kTemplate, "keep dialog", [&](auto& d) {
        d.InitWith(skinId, type, closeCallback);
        d.openWithoutAnim_ = true;
    });
    // Not shown: the tried skin goes back, as if the dialog had been closed.
    if (!c && closeCallback) closeCallback(false);
    return c;
}

void VorpanePurchaseSkinComponent::Bind(engine::PrefabRefs& refs) {
    skinImage = refs.Get<engine::Image>("skinImage");
    lblPrice = refs.Get<engine::Label>("lblPrice");
    lblInfo = refs.Get<engine::Label>("lblInfo");
    refs.BindButton("btnBuy", this, &VorpanePurchaseSkinComponent::BuyClicked);
    refs.BindButton("btnVideo", this, &VorpanePurchaseSkinComponent::WatchVideoClicked);
    refs.BindButton("btnClose", this, &VorpanePurchaseSkinComponent::CloseClicked);
}

void VorpanePurchaseSkinComponent::InitWith(int skinId, ItemType type, std::function<void(bool)> callback) {
    skinConfigId = skinId;
    skinType = type;
    closeCallback = std::move(callback);
    purchased = false;
    Utils::UpdateSkin(skinImage, skinId, type);
    lblPrice->SetText(std::to_string(Price()));
    lblInfo->SetText(engine::Localization::Get("try_end_purchase"));
}

// The price depends on the skin's type alone, not on its id; VorpaneSkinComponent takes the price
// of a random draw from the same place.
int VorpanePurchaseSkinComponent::Price() const { return GameMan::GetRandomUnlockDiamonds(skinType); }

void VorpanePurchaseSkinComponent::BuyClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (purchased) return;
    int price = Price();
    auto* pm = PlayerMan::Instance();
    // A balance equal to the price is enough. With less, the shop opens and this dialog is not
    // closed, so Buy can be pressed again afterwards.
    if (pm->GetDiamonds() < price) {
        VorpaneShopComponent::CreateAndPop(ShopType::Diamonds);
        return;
    }
    StoreMan::Instance()->ClaimSkin(skinConfigId, skinType);
    // A negative amount spends: at a price of 300, this passes -300.
    pm->AddDiamonds(-price, "purchase_skin", "skin", 1, false);
    Keep();
}

void VorpanePurchaseSkinComponent::WatchVideoClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (purchased) return;
    engine::Ref<VorpanePurchaseSkinComponent> self(this);
    StoreMan::Instance()->CheckAndShowRewardVideo("purchase_skin", [self](bool rewarded) {
        auto* s = self.get();
        // `purchased` is checked again because diamonds may have bought the skin while the video
        // was pending, and it must not be claimed twice.
        if (!rewarded || !s || s->purchased) return;
        StoreMan::Instance()->ClaimSkin(s->skinConfigId, s->skinType);
        s->Keep();
    });
}

void VorpanePurchaseSkinComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    CloseDialog();
}

void VorpanePurchaseSkinComponent::Keep() {
    purchased = true;
    CloseDialog();
}

void VorpanePurchaseSkinComponent::CloseDialog() {
    // Taken first: it runs once, and may open the next dialog.
    auto callback = std::move(closeCallback);
    closeCallback = nullptr;
    // Read before Close, so nothing below touches the dialog once it has closed.
    bool kept = purchased;
    Close();
    if (callback) callback(kept);
}
