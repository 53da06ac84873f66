#include "cross/CrossScriptCommands.h"

#include "cross/CrossPromoManager.h"
#include "engine/app/ScriptRunner.h"
#include "engine/log/Log.h"

#include <chrono>
#include <thread>

void RegisterCrossScriptCommands() {
    using Args = std::vector<std::string>;
    auto noArguments = [](const Args& args, std::string& error) {
        if (args.empty()) return true;
        error = "takes no arguments";
        return false;
    };
    // Web answers come in wall-clock time, headless frames take none: the
    // script holds until the catalogue has answered and every banner has been
    // tried, for at most 20 s of wall-clock time.
    engine::ScriptRunner::AddCommand(
        "wait-cross", [noArguments](const Args& args, const std::string&, std::string& error) {
            if (!noArguments(args, error)) return false;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            engine::ScriptRunner::HoldUntil([giveUp] {
                if (CrossPromoManager::Instance()->settled()) return true;
                if (std::chrono::steady_clock::now() > giveUp) {
                    engine::Log::Warning("wait-cross: gave up after 20 s");
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            });
            return true;
        },
        noArguments);
}
