/*
 * Runs the login dialog and hands its callback one result, whether the player logs in, closes it
 * or the scene takes it away. The login's answer is kept in bindFbResponse, and Close passes on
 * whatever is there, none if no answer came. closed_ is shared by Close and OnDestroy so that only
 * one of them calls back.
 */
#include "online/FBLoginComponent.h"

#include "core/AudioPlayer.h"
#include "core/Utils.h"
#include "engine/scene/Prefab.h"
#include "online/LevelMan.h"
#include "progression/AppConstant.h"

FBLoginComponent* FBLoginComponent::CreateAndPop(Closed callback) {
    return DialogComponent::Open<FBLoginComponent>(
        AppConstant::GamePrefix + kTemplate, "Facebook login",
        [&](FBLoginComponent& d) { d.Init(std::move(callback)); });
}

void FBLoginComponent::Bind(engine::PrefabRefs& refs) {
    refs.BindButton("btnLogin", this, &FBLoginComponent::FBLoginClicked);
    refs.BindButton("ndClose", this, &FBLoginComponent::CloseClicked);
}

void FBLoginComponent::FBLoginClicked() {
    if (waiting_) return;
    AudioPlayer::Instance()->PlayEffectByKey("button");
    waiting_ = true;
    Utils::ShowLoading();
    // The answer may come after the dialog is gone, so a Ref is captured and checked; the loading
    // indicator is hidden in either case.
    engine::Ref<FBLoginComponent> self(this);
    FacebookManager::Instance()->FBLogin([self](const std::optional<FBLoginResponse>& response) {
        Utils::HideLoading();
        FBLoginComponent* d = self.get();
        if (!d) return;
        // An unreadable answer leaves the dialog open, and the button works again.
        d->waiting_ = false;
        d->bindFbResponse = response;
        // Any answer object ends the dialog, a refusal too: the caller goes on as a guest.
        if (response) d->Close();
    });
}

void FBLoginComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void FBLoginComponent::Close() {
    if (closed_) return;
    closed_ = true;
    // Moved to a local so that nothing after DialogComponent::Close needs a member.
    Closed callback = std::move(closeCallback);
    closeCallback = nullptr;
    auto response = bindFbResponse;
    DialogComponent::Close();
    if (callback) callback(response);
}

void FBLoginComponent::OnDestroy() {
    if (closed_ || !closeCallback) return;
    closed_ = true;
    LevelMan::Instance()->RunNextFrame([callback = std::move(closeCallback), response = bindFbResponse] {
        callback(response);
    });
}
