/*
 * Registers the daily bonus and box room classes under their template names, and separately adds a
 * script command that opens the box room.
 */
#include "store/RewardComponents.h"

#include "engine/app/ScriptRunner.h"
#include "engine/log/Log.h"
#include "engine/scene/Prefab.h"
#include "store/BoxComponent.h"
#include "store/BoxItemComponent.h"
#include "store/VorpaneDailyBonusComponent.h"
#include "store/VorpaneDailyBonusItemComponent.h"

void RegisterRewardComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<VorpaneDailyBonusComponent>("VorpaneDailyBonusComponent");
    ComponentRegistry::Register<VorpaneDailyBonusItemComponent>("VorpaneDailyBonusItemComponent");
    ComponentRegistry::Register<BoxComponent>("BoxComponent");
    ComponentRegistry::Register<BoxItemComponent>("BoxItemComponent");
}

void RegisterRewardScriptCommands() {
    // For trying the box room from a script without winning its level first.
    engine::ScriptRunner::AddCommand("show-box-room", [](const std::vector<std::string>& args, const std::string&, std::string& error) {
        // Stray arguments are refused, so a mistyped script line fails with a message instead of
        // opening the room.
        if (!args.empty()) {
            error = "show-box-room takes no arguments";
            return false;
        }
        // The command reports success once the call returns; the log line is written by the
        // callback, when the box room runs it.
        BoxComponent::CreateAndPop([] { engine::Log::Info("BoxRoom: closed"); });
        return true;
    });
}
