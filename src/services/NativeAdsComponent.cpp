/*
 * Asks AdsManager for a native advert while its screen exists and takes it away while dialogs
 * cover the screen. Awake shows the advert and listens for the two dialog events, whose handlers
 * share a count of open dialogs; OnDestroy undoes both steps.
 */
#include "services/NativeAdsComponent.h"

#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "progression/AppConstant.h"
#include "services/AdsManager.h"

namespace {
const char* const kPlacement = "ads";
}

void NativeAdsComponent::Load(const engine::Props& p) { offsetY = p.Float("offsetY", offsetY); }

void NativeAdsComponent::Awake() {
    AdsManager::Instance()->ShowNativeAd(kPlacement, 0.f, offsetY);
    auto* events = TTEventDispatcher::Instance();
    events->AddEventListener(AppConstant::DialogPoped, TTListenerSelector::Make(this, &NativeAdsComponent::OnDialogPoped));
    events->AddEventListener(AppConstant::DialogClosed, TTListenerSelector::Make(this, &NativeAdsComponent::OnDialogClosed));
}

void NativeAdsComponent::OnDestroy() {
    auto* events = TTEventDispatcher::Instance();
    // The selector is built anew, so removal depends on the same object and method as in Awake. A
    // listener left behind would point at a destroyed component.
    events->RemoveEventListener(AppConstant::DialogPoped, TTListenerSelector::Make(this, &NativeAdsComponent::OnDialogPoped));
    events->RemoveEventListener(AppConstant::DialogClosed, TTListenerSelector::Make(this, &NativeAdsComponent::OnDialogClosed));
    AdsManager::Instance()->RemoveNativeAd(kPlacement);
}

void NativeAdsComponent::OnDialogPoped(const TTEvent&) {
    ++popedCount;
    AdsManager::Instance()->RemoveNativeAd(kPlacement);
}

void NativeAdsComponent::OnDialogClosed(const TTEvent&) {
    // Dialogs can be stacked: with two open, the first close leaves 1 and the advert stays away;
    // the second reaches 0 and brings it back.
    if (--popedCount <= 0) AdsManager::Instance()->ShowNativeAd(kPlacement, 0.f, offsetY);
}

void RegisterAdsComponents() { engine::ComponentRegistry::Register<NativeAdsComponent>("NativeAdsComponent"); }
