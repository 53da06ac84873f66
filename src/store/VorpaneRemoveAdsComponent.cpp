/*
 * Keeps a button in step with the player's removeAds flag and buys the removal through StoreMan.
 * Awake subscribes to the "RemoveAds" event and sets the first state; each event reads the flag
 * again, so the button need not have made the purchase itself.
 */
#include "store/VorpaneRemoveAdsComponent.h"

#include "core/AudioPlayer.h"
#include "core/TTEventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "store/StoreMan.h"

void VorpaneRemoveAdsComponent::Bind(engine::PrefabRefs&) {
    // The Button is expected on this same object; without one, no press handler is set.
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { OnPurchasedClicked(); };
}

void VorpaneRemoveAdsComponent::Awake() {
    TTEventDispatcher::Instance()->AddEventListener(
        "RemoveAds", TTListenerSelector::Make(this, &VorpaneRemoveAdsComponent::OnRemoveAds));
    Refresh();
}

void VorpaneRemoveAdsComponent::OnDestroy() {
    // Has to name the same event and method as Awake, or the dispatcher would keep a listener for
    // a destroyed component.
    TTEventDispatcher::Instance()->RemoveEventListener(
        "RemoveAds", TTListenerSelector::Make(this, &VorpaneRemoveAdsComponent::OnRemoveAds));
}

void VorpaneRemoveAdsComponent::Refresh() { gameObject()->SetActive(!PlayerMan::Instance()->GetPlayer().removeAds); }

void VorpaneRemoveAdsComponent::OnRemoveAds(const TTEvent&) { Refresh(); }

void VorpaneRemoveAdsComponent::OnPurchasedClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    auto entry = StoreMan::Instance()->GetStoreConfigByType(StoreType::RemoveAds);
    if (!entry) return;  // no such entry in the store table
    engine::Ref<VorpaneRemoveAdsComponent> self(this);
    StoreMan::Instance()->Purchase(entry->pid, [self](bool ok) {
        if (auto* b = self.get(); b && ok) b->gameObject()->SetActive(false);
    });
}
