#include "services/NotificationCommands.h"

#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/notifications/DesktopNotificationService.h"

#include <chrono>
#include <thread>

namespace {

bool NoArguments(const std::vector<std::string>& args, std::string& error) {
    if (args.empty()) return true;
    error = "takes no arguments";
    return false;
}

// What the window does when it loses the focus or is minimised, and back.
void SendPause(bool paused) {
    auto& app = engine::Application::Get();
    if (app.onFocus) app.onFocus(!paused);
    if (app.onPause) app.onPause(paused);
}

}  // namespace

void RegisterNotificationScriptCommands() {
    using Args = std::vector<std::string>;
    engine::ScriptRunner::AddCommand(
        "pause", [](const Args& args, const std::string&, std::string& error) {
            if (!NoArguments(args, error)) return false;
            SendPause(true);
            return true;
        },
        NoArguments);
    engine::ScriptRunner::AddCommand(
        "resume", [](const Args& args, const std::string&, std::string& error) {
            if (!NoArguments(args, error)) return false;
            SendPause(false);
            return true;
        },
        NoArguments);
    // The desktop's answers come on its own time, not the game's: the script
    // holds until none is awaited (each call gives up after its own time-out).
    engine::ScriptRunner::AddCommand(
        "wait-notifications", [](const Args& args, const std::string&, std::string& error) {
            if (!NoArguments(args, error)) return false;
            engine::ScriptRunner::HoldUntil([] {
                auto& service = engine::DesktopNotificationService::Get();
                if (!service.waiting()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // headless frames take no time: let the answer arrive
                return false;
            });
            return true;
        },
        NoArguments);
}
