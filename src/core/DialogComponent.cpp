/*
 * Puts single dialogs onto the DialogManager's stack and takes them off again, and turns a failed
 * creation into a report and a null result.
 */
#include "core/DialogComponent.h"

#include "core/DialogManager.h"
#include "engine/app/FaultGuard.h"
#include "engine/scene/Prefab.h"

#include <algorithm>


engine::GameObject* DialogComponent::Instantiate(const std::string& path, const std::string& what) {
    try {
        return engine::Prefab::Instantiate(path);
    } catch (const std::exception& e) {
        engine::FaultGuard::Report(what + " not shown", e);
        return nullptr;
    }
}

void DialogComponent::Discard(engine::GameObject* g, const std::string& what, const std::string& why) {
    auto* dm = DialogManager::Instance();
    const auto& stack = dm->dialogStack();
    // Shown already: the manager takes it off its stack and destroys it.
    if (std::any_of(stack.begin(), stack.end(), [g](const auto& r) { return r.get() == g; })) dm->Close(g);
    else engine::GameObject::Destroy(g);
    engine::FaultGuard::Report(what + " not shown", why);
}

void DialogComponent::Popup() {
    DialogManager::Params params;
    // The manager checks only that the key is present; its value is not read.
    if (openWithoutAnim_) params["withoutAnim"] = "true";
    DialogManager::Instance()->Popup(gameObject(), &params);
}

void DialogComponent::Close() { DialogManager::Instance()->Close(gameObject()); }
