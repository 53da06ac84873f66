/*
 * Keeps the open dialogs as a stack over one shared overlay that lies directly beneath the newest.
 * Popup attaches a dialog to the scene's canvas above the overlay, and Close destroys it and
 * either moves the overlay under the next one or removes it with the last. The stack holds weak
 * references, since dialogs can vanish with their scene, so the methods that change it prune it
 * first. Both announce themselves through TTEventDispatcher after the stack has changed.
 */
#include "core/DialogManager.h"

#include "core/TTEventDispatcher.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"

#include <algorithm>

using engine::GameObject;

namespace {

GameObject* FindCanvas() {
    engine::Canvas* c = engine::Canvas::Find();
    return c ? c->gameObject() : nullptr;
}

void PlayOpening(GameObject* dlg) {
    // Starts small, overshoots to 1.05, dips to 0.98 and settles at full size; the three durations
    // add up to 0.2.
    dlg->localScale = {0.8f, 0.8f, 1.f};
    engine::Tween t;
    t.ScaleTo(dlg, {1.05f, 1.05f, 1.f}, 0.066f)
        .ScaleTo(dlg, {0.98f, 0.98f, 1.f}, 0.05f)
        .ScaleTo(dlg, {1.f, 1.f, 1.f}, 0.084f);
    engine::Timeline::Get().Play(std::move(t));
}

}  // namespace

GameObject* DialogManager::overLay() const { return overLay_.get(); }

void DialogManager::Prune() {
    // Dialogs that went with their scene are no longer on the stack.
    dialogStack_.erase(std::remove_if(dialogStack_.begin(), dialogStack_.end(), [](auto& r) { return !r; }),
                       dialogStack_.end());
}

void DialogManager::Popup(GameObject* dlg, const Params* param) {
    if (!dlg) return;
    Prune();
    GameObject* canvas = FindCanvas();
    if (!canvas) {
        engine::Log::Error("DialogManager: the scene has no Canvas; the dialog is not shown");
        // The manager takes the dialog over even when it cannot show it, so it is not left behind
        // without a parent.
        GameObject::Destroy(dlg);
        return;
    }
    GameObject* overlay = overLay_.get();
    if (!overlay) {
        overlay = GameObject::Create("OverLay", canvas);
        overlay->layer = engine::Layers::UI;
        overlay->AddComponent<engine::UIRect>()->stretch = true;
        auto* img = overlay->AddComponent<engine::Image>();
        img->atlas = "UI";
        img->sprite = "white";
        img->type = engine::ImageType::Sliced;
        img->color = layerNormalColor;
        overLay_ = engine::Ref<GameObject>(overlay);
    }
    if (overlay->parent() != canvas) overlay->SetParent(canvas);
    // Order matters: moving first the overlay and then the dialog to the end puts older dialogs
    // under the overlay and the new one on top.
    overlay->SetAsLastSibling();
    dialogStack_.emplace_back(dlg);
    // Attached after the overlay: a child of the canvas covering all of it.
    dlg->SetParent(canvas);
    dlg->SetAsLastSibling();
    dlg->localPosition = {0.f, 0.f, 0.f};
    // Undoes whatever scale the dialog had; PlayOpening, if used, sets its starting scale after
    // this.
    dlg->localScale = {1.f, 1.f, 1.f};
    auto* rect = dlg->GetComponent<engine::UIRect>();
    if (!rect) rect = dlg->AddComponent<engine::UIRect>();
    rect->stretch = true;
    rect->anchor = {0.f, 0.f};

    // One case applies at most: withoutAnim outranks both colours, and dark outranks blue. The
    // opening animation plays only when none of the three is given.
    bool withoutAnim = param && param->count("withoutAnim");
    bool dark = param && param->count("darkColor");
    bool blue = param && param->count("blueColor");
    auto* img = overlay->GetComponent<engine::Image>();
    if (withoutAnim) {
        // no animation; the overlay keeps its colour
    } else if (dark) {
        img->color = layerDarkColor;
    } else if (blue) {
        img->color = layerBlueColor;
    } else {
        PlayOpening(dlg);
    }
    TTEventDispatcher::Instance()->DispatchEvent(AppConstant::DialogPoped);
}

void DialogManager::Close(GameObject* dlg) {
    Prune();
    // Searches from the top; a null or unknown dialog changes nothing and sends no event.
    auto it = std::find_if(dialogStack_.rbegin(), dialogStack_.rend(), [&](auto& r) { return r.get() == dlg; });
    if (it == dialogStack_.rend() || !dlg) return;
    // Turns the reverse iterator into the forward one for the same element: with A, B, C on the
    // stack and B found, this erases B.
    dialogStack_.erase(std::next(it).base());
    // The opening may still be running and would go on scaling a destroyed object.
    engine::Timeline::Get().KillTarget(dlg);
    GameObject::DestroyImmediate(dlg);
    TTEventDispatcher::Instance()->DispatchEvent(AppConstant::DialogClosed);
    // Listeners have just run and may have opened or closed dialogs, so the stack is looked at
    // afresh.
    Prune();
    if (dialogStack_.empty()) {
        // The next Popup then builds a new overlay in the normal colour.
        if (GameObject* o = overLay_.get()) GameObject::DestroyImmediate(o);
        overLay_ = engine::Ref<GameObject>();
    } else if (GameObject* o = overLay_.get()) {
        o->SetAsLastSibling();
        dialogStack_.back()->SetAsLastSibling();
    }
}

void DialogManager::CloseAll() {
    Prune();
    while (!dialogStack_.empty()) {
        // After pruning, the last entry is alive, so Close finds it and removes it. Going from the
        // top down gives each dialog its own closing event.
        Close(dialogStack_.back().get());
        Prune();
    }
}

bool DialogManager::HasDialog() const {
    // Being const, this cannot prune, so it counts only references that are still alive.
    return std::any_of(dialogStack_.begin(), dialogStack_.end(), [](auto& r) { return static_cast<bool>(r); });
}

GameObject* DialogManager::Top() const {
    for (auto it = dialogStack_.rbegin(); it != dialogStack_.rend(); ++it)
        if (GameObject* g = it->get()) return g;
    return nullptr;
}
