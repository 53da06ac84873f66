/*
 * Turns Escape into a click on a button already on screen, so the button's own handler does the
 * work. Once per frame Frame looks at the top dialog first and, only if there is none, at the
 * current scene's entry in the table. Hidden or disabled buttons are passed over.
 */
#include "core/BackKey.h"

#include "core/DialogManager.h"
#include "engine/app/Application.h"
#include "engine/input/Keyboard.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"

#include <map>
#include <string>
#include <vector>

namespace {

// What closes a dialog without choosing anything else, in order of preference.
const std::vector<std::string> kDialogButtons = {"btnClose", "btnNo", "btnCancel", "btnOk"};
// The screens Escape leaves, and by which of their buttons (the first shown).
const std::map<std::string, std::vector<std::string>> kSceneButtons = {
    {"LevelScene", {"btnBack"}},       {"GameScene", {"btnHome", "btnBack"}},
    {"LeaderboardScene", {"btnBack"}}, {"EditorLevelScene", {"btnBack"}},
    {"MyLevelScene", {"btnBack"}},
};

engine::Button* Pressable(engine::GameObject* under, const std::string& name) {
    engine::GameObject* g = under ? under->Find(name) : nullptr;
    auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
    return b && g->activeInHierarchy() && b->interactable && b->IsActiveAndEnabled() ? b : nullptr;
}

// The order of `names` is the preference: a dialog with both btnNo and btnOk gets btnNo pressed.
engine::Button* FirstPressable(engine::GameObject* under, const std::vector<std::string>& names) {
    for (const std::string& n : names)
        if (engine::Button* b = Pressable(under, n)) return b;
    return nullptr;
}

}  // namespace

void BackKey::Install() {
    // A second call must not add the hook again, or one key press would click twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::Application::Get().frameHooks.push_back(Frame);
}

void BackKey::Frame() {
    if (!engine::Keyboard::Get().Pressed(engine::Key::Escape)) return;
    if (engine::GameObject* top = DialogManager::Instance()->Top()) {
        // A dialog with no way out but a choice (the win dialog) stays.
        if (engine::Button* b = FirstPressable(top, kDialogButtons)) b->Click();
        // An open dialog takes the key even when no button was pressed, so the screen beneath is
        // not left.
        return;
    }
    auto& scenes = engine::SceneManager::Get();
    auto it = kSceneButtons.find(scenes.CurrentSceneName());
    if (it == kSceneButtons.end()) return;
    engine::Button* found = nullptr;
    scenes.ForEachLoadedObject([&](engine::GameObject& g) {
        // Only root objects are searched, as the lookup goes down from each. The first root with a
        // usable button wins.
        if (!found && !g.parent()) found = FirstPressable(&g, it->second);
    });
    // Clicked after the walk, because the click may load another scene and change the objects
    // being visited.
    if (found) found->Click();
}
