// Vorpane: the desktop game. See docs/ for the command line and script format.
#include "engine/ads/AdNetworkSettings.h"
#include "engine/ads/AdScriptCommands.h"
#include "engine/payments/PaymentScriptCommands.h"
#include "engine/app/Application.h"
#include "engine/app/RunHealth.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/SdlMemory.h"
#include "engine/app/StrictNumber.h"
#include "engine/device/Paths.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/resources/AssetLocator.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/i18n/Localization.h"
#include "online/NetworkReachability.h"
#include "progression/AppConstant.h"
#include "services/AdNetworkSetup.h"
#include "services/AdShowCommand.h"
#include "startup/GameBoot.h"
#include "startup/GameCommands.h"
#include "startup/LoadingScene.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {
// Both window systems get this one id. It has to match the installed desktop entry, or the desktop
// cannot tie the window to it.
constexpr const char* kDesktopId = "io.github.vorpane.Vorpane";
}

// Options are checked in steps, and each failure returns at once with a line on stderr. Exit code
// 2 means a bad option value or script, 1 means that the game data, the folders or the renderer
// could not be had, and CLI11 uses codes of its own for parse errors. After the loop has run,
// RunHealth decides the code.
int main(int argc, char** argv) {
    // Taken before anything else, so the first-frame time logged below includes option parsing,
    // data loading and opening the window.
    const auto started = std::chrono::steady_clock::now();
    engine::SdlMemory::Install();  // before any other SDL call
    CLI::App cli{"Vorpane - slice the ground, keep the pigs safe from the wolves."};
    bool headless = false, version = false, notch = false, debug = false;
    std::string dataDir, script, screenshot, size, assets;
    cli.add_flag("--headless", headless, "no window and no audio device; same loop, offscreen");
    cli.add_option("--data-dir", dataDir, "keep storage, logs and files in DIR");
    cli.add_option("--assets", assets, "read game data from DIR before the shipped data (also VORPANE_ASSETS)");
    cli.add_option("--script", script, "run a scripted session (docs/script-format.md)");
    cli.add_option("--screenshot", screenshot, "after the script (or the first frames), write a PNG");
    cli.add_option("--size", size, "output size WxH (headless: the screenshot size)");
    cli.add_flag("--notch", notch, "emulate a screen with a notch");
    cli.add_flag("--debug", debug, "the developer's build: adapter log lines, hints without a video");
    cli.add_flag("--version", version, "print the version");
    bool editor = false;
    cli.add_flag("--editor", editor, "open the level editor (docs/editor.md) instead of the game");
    std::string server;
    cli.add_option("--server", server, "the game server entry: Release (shipped), Local (this machine), Debug, LocalProd");
    bool fullscreen = false, windowed = false;
    auto* fullOption = cli.add_flag("--fullscreen", fullscreen, "start fullscreen (F11 or Alt+Enter switch)");
    // Giving both flags is a parse error, so the choice of config.fullscreen below never has to
    // rank one over the other.
    cli.add_flag("--window", windowed, "start in a window (default: as the game was last closed)")->excludes(fullOption);
    std::string language;
    cli.add_option("--language", language, "the texts' language: English or ChineseSimplified (default: the system's)")
        ->check(CLI::IsMember(engine::Localization::Languages()));
    std::string serverUrl, network;
    cli.add_option("--server-url", serverUrl, "the game server's address (http[s]://HOST:PORT) over the entry's own");
    cli.add_option("--network", network, "answer the reachability check with on or off instead of asking the device");
    std::vector<std::string> ads;
    cli.add_option("--ads", ads, "advert network setting KEY=VALUE, repeatable (docs/ads.md)");
    CLI11_PARSE(cli, argc, argv);
    // Answered before any data or folder is looked for, so --version works even where the game
    // data is missing.
    if (version) {
        std::cout << "vorpane " << VORPANE_VERSION << "\n";
        return 0;
    }

    // A mistyped folder is reported as a bad option here; otherwise the search below could go on
    // to other data without a word.
    if (!assets.empty() && !std::filesystem::is_directory(assets)) {
        std::cerr << "vorpane: --assets " << assets << ": no such folder\n";
        return 2;
    }
    auto data = engine::AssetLocator::ForThisProgram(assets);
    if (data.dirs.empty()) {
        std::cerr << "vorpane: cannot start: no game data in " << data.lookedFor
                  << " (install the game, or name its data with --assets DIR)\n";
        return 1;
    }
    engine::Resources::SetSearchDirs(data.dirs);

    // Has to come before the first question to Paths: the usability check, the log file and
    // window.json all take their folders from it.
    if (!dataDir.empty()) engine::Paths::UseSingleFolder(dataDir);
    std::string error;
    if (!engine::Paths::Usable(error)) {
        std::cerr << "vorpane: cannot start: " << error << "\n";
        return 1;
    }
    // Opened only once the folders are known to be usable, so the failures above reach stderr and
    // not this log.
    engine::Log::OpenFile(engine::Paths::StateDir() + "/vorpane.log");
    std::string dataList;
    for (const auto& d : data.dirs) dataList += (dataList.empty() ? "" : ", ") + d;
    engine::Log::Info("game data: " + dataList);
    engine::AppConfig config;
    config.headless = headless;
    config.placementFile = engine::Paths::ConfigDir() + "/window.json";
    // Three outcomes from two flags: with neither, the state from the last run is used.
    config.fullscreen = fullscreen ? engine::AppConfig::Fullscreen::On
                        : windowed ? engine::AppConfig::Fullscreen::Off
                                   : engine::AppConfig::Fullscreen::Remembered;
    if (!size.empty()) {
        // Both sides whole numbers of pixels, nothing else in the word.
        constexpr long long kMaxSide = 16384;
        // The first x splits the word: "720x1280" gives 720 and 1280, while "720x12x8" leaves
        // "12x8", which is not a whole number. Without an x there is no w, and without w no h is
        // read, so the test of h below covers both sides.
        size_t x = size.find('x');
        auto w = x == std::string::npos ? std::nullopt : engine::StrictNumber::Whole(size.substr(0, x), 1, kMaxSide);
        auto h = w ? engine::StrictNumber::Whole(size.substr(x + 1), 1, kMaxSide) : std::nullopt;
        if (!h) {
            std::cerr << "--size must look like 720x1280 (1 to " << kMaxSide << " pixels a side)\n";
            return 2;
        }
        config.width = static_cast<int>(*w);
        config.height = static_cast<int>(*h);
    }
    engine::Screen::emulateNotch = notch;

    // A trial run on a throwaway object, new for each assignment, so a bad KEY=VALUE stops the
    // program here with its reason. Only the unparsed texts are handed on, once all of them have
    // passed.
    for (const auto& assignment : ads) {
        engine::AdNetworkSettings check;
        if (!check.Apply(assignment, error)) {
            std::cerr << "vorpane: --ads " << assignment << ": " << error << "\n";
            return 2;
        }
    }
    AdNetworkSetup::commandLine = ads;
    AppConstant::DebugFromCommandLine = debug;
    // Only a target for the parser: the check needs somewhere to write, but the text itself is
    // what gets stored below. An empty text skips the check and is stored as it is.
    ServerType serverType;
    if (!server.empty() && !AppConstant::ParseServerType(server, serverType)) {
        std::cerr << "vorpane: --server must be Release, Debug, Local or LocalProd\n";
        return 2;
    }
    AppConstant::ServerFromCommandLine = server;
    AppConstant::LanguageFromCommandLine = language;
    if (!serverUrl.empty() && !AppConstant::IsServerUrl(serverUrl)) {
        std::cerr << "vorpane: --server-url must look like http://127.0.0.1:8080 (http or https, a host and a port)\n";
        return 2;
    }
    AppConstant::ServerUrlFromCommandLine = serverUrl;
    // When the option is missing, forced is left untouched, so the device is asked; "on" stores
    // true and "off" stores false.
    if (network == "on" || network == "off") NetworkReachability::forced = network == "on";
    else if (!network.empty()) {
        std::cerr << "vorpane: --network must be on or off\n";
        return 2;
    }

    // Registration comes before the data is loaded, the script is read and the first scene opens,
    // so none of these steps can meet a name that is not registered yet.
    GameBoot::RegisterAll();
    RegisterGameScriptCommands();
    engine::RegisterAdScriptCommands();
    engine::RegisterPaymentScriptCommands();
    RegisterAdShowCommand();
    // The log is open by now, so this failure goes to the log as well as to stderr.
    if (!GameBoot::LoadData(error)) {
        engine::Log::Error(error);
        std::cerr << "vorpane: cannot start: " << error << "\n";
        return 1;
    }

    engine::ScriptRunner runner;
    // Read before the window opens, so a script that cannot be loaded ends the run without showing
    // one.
    if (!script.empty() && !runner.LoadFile(script, error)) {
        std::cerr << "vorpane: " << error << "\n";
        return 2;
    }

    // The window names the desktop entry it belongs to (X11's WM_CLASS, Wayland's
    // app id), so the desktop shows the game's icon and name for it.
    setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
    // The last argument 0 keeps a value already in the environment, so a user can still choose
    // another id. Both variables must be set before Init, as SDL reads them when it starts its
    // video driver.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
    auto& app = engine::Application::Get();
    if (!app.Init(config)) {
        std::cerr << "vorpane: cannot open " << (headless ? "the offscreen renderer" : "a window") << "\n";
        return 1;
    }
    // The loading screen picks the language; the editor opens without it.
    if (editor) LoadingScene::ApplyChosenLanguage();
    engine::SceneManager::Get().LoadScene(editor ? "EditorScene" : GameBoot::FirstScene());

    // Both callbacks hold main's locals by reference, so they must not be called after main
    // returns. The script acts before a frame and afterFrame looks at the result, so a screenshot
    // shows the state after the script's last step.
    app.beforeFrame = [&] {
        if (!script.empty()) runner.Tick();
    };
    // The runner can still report finished on later frames; this flag keeps the screenshot to a
    // single one.
    bool scriptShotTaken = false;
    app.afterFrame = [&] {
        int frames = app.frames();
        if (frames == 1) {
            auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            engine::Log::Info("first frame after " + std::to_string(static_cast<int>(ms)) + " ms");
        }
        // Without a script the picture is taken at frame 30, well before a headless run quits at
        // frame 60. A windowed run goes on after it. With a script neither number applies, and
        // nothing in this callback ends the run.
        if (script.empty()) {
            if (!screenshot.empty() && frames == 30) app.Screenshot(screenshot);
            // Without a script a headless run plays one second and stops.
            if (headless && frames >= 60) app.Quit(0);
        } else if (runner.finished() && !screenshot.empty() && !scriptShotTaken) {
            scriptShotTaken = true;
            app.Screenshot(screenshot);
        }
    };
    // Blocks until the application quits, so the scene and both callbacks have to be in place
    // before this call.
    int code = app.Run();
    app.Shutdown();
    // Shutting down saves too; a write lost there still counts.
    return engine::RunHealth::ExitCode(code);
}
