#include "startup/GameCommands.h"

#include "community/CommunityComponents.h"
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "cross/CrossScriptCommands.h"
#include "editor/EditorScriptCommands.h"
#include "online/ChallengeScriptCommands.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/StrictNumber.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "services/NotificationCommands.h"
#include "online/leaderboard/LeaderboardScriptCommands.h"
#include "skins/SkinScriptCommands.h"
#include "store/ShopComponents.h"
#include "store/RewardComponents.h"

#include <string>

namespace {

// The level number a command was given: one whole number from 1 to the last
// level; false with the message otherwise.
bool LevelArgument(const std::vector<std::string>& args, int& level, std::string& error) {
    long long last = static_cast<long long>(ConfigMan::Instance()->levelConfigs.size());
    auto n = args.size() == 1 ? engine::StrictNumber::Whole(args[0], 1, last) : std::nullopt;
    if (!n) {
        error = "needs one level number from 1 to " + std::to_string(last);
        return false;
    }
    level = static_cast<int>(*n);
    return true;
}

// Before the run the list may still grow (the editor appends levels), so a
// script is checked against the highest id a level can have; the command
// itself takes only a level the list holds when it runs.
constexpr long long kHighestLevelId = 9999;

bool CheckLevelArgument(const std::vector<std::string>& args, std::string& error) {
    if (args.size() == 1 && engine::StrictNumber::Whole(args[0], 1, kHighestLevelId)) return true;
    error = "needs one level number from 1 to " + std::to_string(kHighestLevelId);
    return false;
}

}  // namespace

void RegisterGameScriptCommands() {
    RegisterNotificationScriptCommands();
    RegisterCrossScriptCommands();
    RegisterEditorScriptCommands();
    RegisterSkinScriptCommands();
    RegisterLeaderboardScriptCommands();
    RegisterRewardScriptCommands();
    engine::ScriptRunner::AddCommand(
        "play-level", [](const std::vector<std::string>& args, const std::string&, std::string& error) {
            int level = 0;
            if (!LevelArgument(args, level, error)) return false;
            GameMan::Instance()->PlayLevel(LevelListType::Normal, level);
            return true;
        },
        CheckLevelArgument);
    // For trying later levels from a script: reach-level N makes N the furthest level.
    engine::ScriptRunner::AddCommand(
        "reach-level", [](const std::vector<std::string>& args, const std::string&, std::string& error) {
            int level = 0;
            if (!LevelArgument(args, level, error)) return false;
            PlayerMan::Instance()->ForceSetLevel(level);
            return true;
        },
        CheckLevelArgument);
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
    RegisterShopScriptCommands();
    RegisterCommunityScriptCommands();
    RegisterChallengeScriptCommands();
}
