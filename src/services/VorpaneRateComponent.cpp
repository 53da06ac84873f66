/*
 * Opens the rating dialog from its template, wires its two buttons and closes it on either one;
 * the five-star button also opens the store and records the rating.
 */
#include "services/VorpaneRateComponent.h"

#include "core/AudioPlayer.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/GameObject.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "services/ShareManager.h"

VorpaneRateComponent* VorpaneRateComponent::CreateAndPop() {
    return Open<VorpaneRateComponent>(AppConstant::GamePrefix + kTemplate, "rating dialog");
}

void VorpaneRateComponent::Bind(engine::PrefabRefs& refs) {
    refs.BindButton("btn5Star", this, &VorpaneRateComponent::On5StarClicked);
    refs.BindButton("btnClose", this, &VorpaneRateComponent::CloseClicked);
}

void VorpaneRateComponent::On5StarClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    ShareManager::Instance()->OpenMarket(AppConstant::PackageName);
    // The tap itself counts as the rating, since OpenMarket returns no result; from then on
    // RateManager::MayAsk refuses.
    PlayerMan::Instance()->SetRated();
    Close();
}

// Without SetRated, RateManager may ask again in another run.
void VorpaneRateComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void RegisterRateComponents() {
    engine::ComponentRegistry::Register<VorpaneRateComponent>("VorpaneRateComponent");
}
