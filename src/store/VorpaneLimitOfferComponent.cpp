/*
 * Opens the starter-pack dialog, fills it from the SpecialOffer store entry and passes a press on
 * the buy button to StoreMan. Bind must come before Awake, which writes to the labels that Bind
 * found. The dialog grants nothing itself: it closes when the purchase reports success and
 * otherwise stays open.
 */
#include "store/VorpaneLimitOfferComponent.h"

#include "core/AudioPlayer.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"
#include "store/ShopEntryRules.h"
#include "store/StarterPackContents.h"
#include "store/StoreMan.h"

VorpaneLimitOfferComponent* VorpaneLimitOfferComponent::CreateAndPop() {
    return Open<VorpaneLimitOfferComponent>(AppConstant::GamePrefix + kTemplate, "starter pack");
}

void VorpaneLimitOfferComponent::Bind(engine::PrefabRefs& refs) {
    lblPrice = refs.Get<engine::Label>("lblPrice");
    lblHintCount = refs.Get<engine::Label>("lblHintCount");
    lblDiamondCount = refs.Get<engine::Label>("lblDiamondCount");
    refs.BindButton("btnBuy", this, &VorpaneLimitOfferComponent::OnPurchasedClicked);
    refs.BindButton("btnClose", this, &VorpaneLimitOfferComponent::CloseClicked);
}

void VorpaneLimitOfferComponent::Awake() {
    config = StoreMan::Instance()->GetStoreConfigByType(StoreType::SpecialOffer);
    SpecialOfferView::ShowContents(lblHintCount, lblDiamondCount);
    // Without a store entry the price is left blank, and OnPurchasedClicked tests the same
    // pointer.
    lblPrice->SetText(config ? ShopEntryRules::MoneyText(config->price) : "");
}

void VorpaneLimitOfferComponent::OnPurchasedClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!config) return;  // no starter pack in the store table: nothing to buy
    engine::Ref<VorpaneLimitOfferComponent> self(this);
    // A successful answer comes only after the grant popups, when this dialog may already be
    // closed, so it is reached through a Ref and not through this.
    StoreMan::Instance()->Purchase(config->pid, [self](bool ok) {
        if (auto* d = self.get(); d && ok) d->Close();
    });
}

void VorpaneLimitOfferComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}
