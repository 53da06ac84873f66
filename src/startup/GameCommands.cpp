#include "startup/GameCommands.h"

#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "engine/app/ScriptRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "profile/PlayerMan.h"
#include "progression/GameMan.h"

#include <string>

namespace {

// The level number a command was given; false with the message when it has none.
bool LevelArgument(const std::vector<std::string>& args, const char* command, int& level, std::string& error) {
    try {
        level = std::stoi(args.at(0));
        return true;
    } catch (...) {
        error = std::string(command) + " needs a level number";
        return false;
    }
}

}  // namespace

void RegisterGameScriptCommands() {
    engine::ScriptRunner::AddCommand(
        "play-level", [](const std::vector<std::string>& args, const std::string&, std::string& error) {
            int level = 0;
            if (!LevelArgument(args, "play-level", level, error)) return false;
            GameMan::Instance()->PlayLevel(LevelListType::Normal, level);
            return true;
        });
    // For trying later levels from a script: reach-level N makes N the furthest level.
    engine::ScriptRunner::AddCommand(
        "reach-level", [](const std::vector<std::string>& args, const std::string&, std::string& error) {
            int level = 0;
            if (!LevelArgument(args, "reach-level", level, error)) return false;
            PlayerMan::Instance()->ForceSetLevel(level);
            return true;
        });
    engine::ScriptRunner::AddCommand(
        "expect-dialog", [](const std::vector<std::string>& args, const std::string&, std::string& error) {
            if (args.empty()) {
                error = "expect-dialog needs a component name";
                return false;
            }
            engine::GameObject* top = DialogManager::Instance()->Top();
            std::string name = top ? top->name : "none";
            if (top)
                for (auto& c : top->components())
                    if (engine::ComponentRegistry::NameOf(*c) == args[0]) return true;
            error = "the top dialog is " + name + ", not " + args[0];
            return false;
        });
    // Shows a notice, for trying dialogs from a script: show-notice yes|yesno TEXT.
    engine::ScriptRunner::AddCommand(
        "show-notice", [](const std::vector<std::string>& args, const std::string& rest, std::string& error) {
            if (args.empty() || (args[0] != "yes" && args[0] != "yesno")) {
                error = "show-notice yes|yesno TEXT";
                return false;
            }
            std::string text = rest.substr(args[0].size());
            text.erase(0, text.find_first_not_of(' '));
            if (args[0] == "yes") NoticeComponent::CreateAndPopYes(text, nullptr);
            else NoticeComponent::CreateAndPopYesNo(text, "Yes", "No", nullptr, nullptr);
            return true;
        });
}
