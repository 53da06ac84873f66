/*
 * Checks from a frame hook whether a storage failure is still untold and pops a notice for it.
 * With no scene, no canvas or the boot scene showing, the reason stays pending for a later frame.
 */
#include "startup/StorageNotice.h"

#include "core/NoticeComponent.h"
#include "engine/app/Application.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StorageAlert.h"
#include "engine/ui/UI.h"
#include "startup/GameBoot.h"

#include <string>

namespace {

void ShowWhenPossible() {
    const std::string& reason = engine::StorageAlert::Untold();
    if (reason.empty()) return;
    auto& scenes = engine::SceneManager::Get();
    if (!scenes.current() || scenes.CurrentSceneName() == GameBoot::FirstScene() || !engine::Canvas::Find()) return;
    // Marked only when the dialog was made; a failed attempt stays pending.
    if (NoticeComponent::CreateAndPopYes(StorageNotice::kLead + reason + ".", nullptr)) engine::StorageAlert::MarkTold();
}

}  // namespace

void StorageNotice::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::Application::Get().frameHooks.push_back(ShowWhenPossible);
}
