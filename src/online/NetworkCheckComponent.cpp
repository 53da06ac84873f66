/*
 * Opens the offline notice and closes it once, either from its button or from the first update
 * that finds a network.
 */
#include "online/NetworkCheckComponent.h"

#include "core/AudioPlayer.h"
#include "engine/scene/Prefab.h"
#include "online/NetworkReachability.h"
#include "progression/AppConstant.h"

NetworkCheckComponent* NetworkCheckComponent::CreateAndPop() {
    return DialogComponent::Open<NetworkCheckComponent>(AppConstant::GamePrefix + kTemplate, "network notice");
}

void NetworkCheckComponent::Bind(engine::PrefabRefs& refs) {
    refs.BindButton("btnOk", this, &NetworkCheckComponent::OkClicked);
}

void NetworkCheckComponent::Update() {
    if (NetworkReachability::IsReachable()) Close();
}

void NetworkCheckComponent::OkClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void NetworkCheckComponent::Close() {
    // The button and an update can both ask to close, so the flag lets only the first request
    // reach the base class.
    if (closed_) return;
    closed_ = true;
    DialogComponent::Close();
}
