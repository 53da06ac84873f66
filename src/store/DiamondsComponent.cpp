/*
 * Keeps a label in step with the player's diamond balance. Load and Bind settle which label that
 * is, and Awake writes the current balance and subscribes to "UpdateDiamonds". From then on an
 * event that carries a DiamondsUpdate counts the label from the old balance to the new one, and
 * OnDestroy ends the subscription.
 */
#include "store/DiamondsComponent.h"

#include "core/AudioPlayer.h"
#include "core/TTEventDispatcher.h"
#include "core/anim/NumberAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/ui/UI.h"
#include "profile/DiamondsUpdate.h"
#include "profile/PlayerMan.h"
#include "store/VorpaneShopComponent.h"

void DiamondsComponent::Load(const engine::Props& p) { labelName_ = p.String("label", labelName_); }

void DiamondsComponent::Bind(engine::PrefabRefs& refs) {
    lblDiamonds = refs.Get<engine::Label>(labelName_);
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { OnDiamondsClicked(); };
}

void DiamondsComponent::Awake() {
    engine::GameObject* labelObject = lblDiamonds->gameObject();
    numberAnim_ = labelObject->GetComponent<NumberAnimation>();
    // The label may already carry a NumberAnimation from its template; a second one is not added.
    if (!numberAnim_) numberAnim_ = labelObject->AddComponent<NumberAnimation>();
    numberAnim_->Init("", "");
    lblDiamonds->SetText(std::to_string(PlayerMan::Instance()->GetDiamonds()));
    TTEventDispatcher::Instance()->AddEventListener(
        "UpdateDiamonds", TTListenerSelector::Make(this, &DiamondsComponent::OnUpdateDiamonds));
}

void DiamondsComponent::OnDestroy() {
    TTEventDispatcher::Instance()->RemoveEventListener(
        "UpdateDiamonds", TTListenerSelector::Make(this, &DiamondsComponent::OnUpdateDiamonds));
}

float DiamondsComponent::CountSeconds(int delta) {
    // The steps are 0.3 s up to +3, 0.4 s for +4 to +9 and 0.8 s from +10.
    if (delta <= 3) return 0.3f;  // spending included
    if (delta <= 9) return 0.4f;
    return 0.8f;
}

void DiamondsComponent::OnUpdateDiamonds(const TTEvent& e) {
    auto* update = dynamic_cast<const DiamondsUpdate*>(e.data.get());
    if (!update || !numberAnim_) return;
    numberAnim_->SetTime(CountSeconds(update->delta));
    // The event holds the new balance and the change, so the start is their difference: 120 with
    // +20 counts from 100 up to 120, and 70 with -30 counts from 100 down to 70.
    numberAnim_->PlayNumAnim(update->diamonds - update->delta, update->diamonds, nullptr);
}

void DiamondsComponent::OnDiamondsClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    VorpaneShopComponent::CreateAndPop(ShopType::Diamonds);
}
