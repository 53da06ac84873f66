#include "core/DialogComponent.h"

#include "core/DialogManager.h"

void DialogComponent::Popup() {
    DialogManager::Params params;
    if (openWithoutAnim_) params["withoutAnim"] = "true";
    DialogManager::Instance()->Popup(gameObject(), &params);
}

void DialogComponent::Close() { DialogManager::Instance()->Close(gameObject()); }
