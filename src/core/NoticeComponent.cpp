/*
 * Builds a one-button or two-button message from a prefab, fills in its texts and callbacks, and
 * puts it on screen. The static functions run in a fixed order: Create, one of the Init methods,
 * then Popup; when Create fails they return null and nothing is shown. A click goes through
 * CloseThen, which plays the button sound, closes the notice and then runs the callback that Init
 * stored.
 */
#include "core/NoticeComponent.h"

#include "core/AudioPlayer.h"
#include "engine/app/FaultGuard.h"
#include "engine/i18n/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"

NoticeComponent* NoticeComponent::Create() {
    // Errors derived from std::exception are reported here and become a null result, so a notice
    // that cannot be built does not break the caller, who must test for null.
    try {
        engine::GameObject* g = engine::Prefab::Instantiate(AppConstant::GamePrefix + kTemplate);
        if (auto* n = g->GetComponent<NoticeComponent>()) return n;
        // Without the component there is nothing to fill or pop up, so the instance is removed
        // instead of being left in the scene.
        engine::GameObject::Destroy(g);
        engine::Log::Error("notice template has no NoticeComponent");
    } catch (const std::exception& e) {
        engine::FaultGuard::Report("notice not shown", e);
    }
    return nullptr;
}

NoticeComponent* NoticeComponent::CreateAndPopYes(const std::string& info, Action okAction) {
    return CreateAndPopYes(info, std::move(okAction), engine::Localization::Get("ok_title"));
}

NoticeComponent* NoticeComponent::CreateAndPopYes(const std::string& info, Action okAction, const std::string& button) {
    NoticeComponent* n = Create();
    if (!n) return nullptr;
    n->InitWithYes(info, std::move(okAction), button);
    n->Popup();
    return n;
}

NoticeComponent* NoticeComponent::CreateAndPopYesNo(const std::string& info, const std::string& yesInfo,
                                                    const std::string& cancelInfo, Action okAction, Action noAction) {
    NoticeComponent* n = Create();
    if (!n) return nullptr;
    n->InitWithYesNo(info, yesInfo, cancelInfo, std::move(okAction), std::move(noAction));
    n->Popup();
    return n;
}

void NoticeComponent::Bind(engine::PrefabRefs& refs) {
    ndYesParent = refs.Object("ndYesParent");
    lbOk = refs.Get<engine::Label>("lbOk");
    ndYesNoParent = refs.Object("ndYesNoParent");
    lbYes = refs.Get<engine::Label>("lbYes");
    lbNo = refs.Get<engine::Label>("lbNo");
    lbInfo = refs.Get<engine::Label>("lbInfo");
    lbTitle = refs.Get<engine::Label>("lbTitle");
    ndClose = refs.Object("ndClose");
    refs.BindButton("btnOk", this, &NoticeComponent::OkClicked);
    refs.BindButton("btnYes", this, &NoticeComponent::ConfirmClicked);
    refs.BindButton("btnNo", this, &NoticeComponent::CancelClicked);
    refs.BindButton("ndClose", this, &NoticeComponent::CloseClicked);
}

void NoticeComponent::InitWithYes(const std::string& info, Action okAction, const std::string& button) {
    // The two button groups exclude each other, so both are set here whatever state the prefab was
    // saved in.
    ndYesNoParent->SetActive(false);
    ndYesParent->SetActive(true);
    lbInfo->SetText(info);
    lbOk->SetText(button);
    okCallback = std::move(okAction);
}

void NoticeComponent::InitWithYesNo(const std::string& info, const std::string& yesInfo, const std::string& cancelInfo,
                                    Action okAction, Action noAction) {
    ndYesNoParent->SetActive(true);
    ndYesParent->SetActive(false);
    lbYes->SetText(yesInfo);
    lbNo->SetText(cancelInfo);
    lbInfo->SetText(info);
    okCallback = std::move(okAction);
    noCallback = std::move(noAction);
    // The close button runs okCallback, so leaving it visible here would let a player who
    // dismisses the question answer yes.
    ndClose->SetActive(false);
}

// The action is taken by value because okCallback and noCallback are members: Close may destroy
// this notice, and the copy is still there to be run. An empty action just closes.
void NoticeComponent::CloseThen(Action action) {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // The notice is gone before the callback runs, so it may open another dialog.
    Close();
    if (action) action();
}

void NoticeComponent::OkClicked() { CloseThen(okCallback); }
void NoticeComponent::ConfirmClicked() { CloseThen(okCallback); }
void NoticeComponent::CloseClicked() { CloseThen(okCallback); }
void NoticeComponent::CancelClicked() { CloseThen(noCallback); }
