/*
 * Ties a button's visibility to the player's specialOfferPurchased flag and opens the offer dialog
 * on a press. Awake subscribes to the "SpecialOffer" event, and each such event runs Refresh again
 * until OnDestroy unsubscribes.
 */
#include "store/VorpaneSpecialOfferEntranceComponent.h"

#include "core/AudioPlayer.h"
#include "core/TTEventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "store/VorpaneLimitOfferComponent.h"

void VorpaneSpecialOfferEntranceComponent::Bind(engine::PrefabRefs&) {
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { OnPurchasedClicked(); };
}

void VorpaneSpecialOfferEntranceComponent::Awake() {
    TTEventDispatcher::Instance()->AddEventListener(
        "SpecialOffer", TTListenerSelector::Make(this, &VorpaneSpecialOfferEntranceComponent::OnSpecialOffer));
    // The flag may already be set before any event arrives, so the first state is read here.
    Refresh();
}

void VorpaneSpecialOfferEntranceComponent::OnDestroy() {
    // Built from the same object and method as in Awake, so that it matches that registration.
    TTEventDispatcher::Instance()->RemoveEventListener(
        "SpecialOffer", TTListenerSelector::Make(this, &VorpaneSpecialOfferEntranceComponent::OnSpecialOffer));
}

void VorpaneSpecialOfferEntranceComponent::Refresh() {
    gameObject()->SetActive(!PlayerMan::Instance()->GetPlayer().specialOfferPurchased);
}

void VorpaneSpecialOfferEntranceComponent::OnSpecialOffer(const TTEvent&) { Refresh(); }

void VorpaneSpecialOfferEntranceComponent::OnPurchasedClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    VorpaneLimitOfferComponent::CreateAndPop();
}
