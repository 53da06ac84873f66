#include "support/TestProcess.h"

#include "engine/app/Application.h"
#include "engine/credentials/CredentialStore.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "startup/GameBoot.h"
#include "support/TempDataFolder.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

bool applicationStarted = false;

std::unique_ptr<TempDataFolder>& ProcessFolder() {
    static std::unique_ptr<TempDataFolder> folder;
    return folder;
}

}  // namespace

void TestProcess::UseProcessFolder() {
    if (ProcessFolder()) return;
    // Credentials go to a file in the data folder, never the desktop's keyring.
    ::setenv("VORPANE_CREDENTIALS", "file", 1);
    engine::Log::SetConsoleLevelQuiet(true);
    ProcessFolder() = std::make_unique<TempDataFolder>();
}

void TestProcess::StartApplication(int width, int height) {
    auto& app = engine::Application::Get();
    if (applicationStarted) {
        app.Resize(width, height);
        return;
    }
    UseProcessFolder();
    engine::AppConfig config;
    config.headless = true;
    config.width = width;
    config.height = height;
    applicationStarted = true;  // a half-made start is taken down too
    if (!app.Init(config)) throw std::runtime_error("offscreen renderer not available");
    GameBoot::RegisterAll();
    // Registered after the application and the renderer exist, so it runs
    // before their own destructors (a process without a test environment).
    static bool registered = false;
    if (!registered) std::atexit(&TestProcess::End);
    registered = true;
}

void TestProcess::End() {
    if (applicationStarted) {
        engine::Application::Get().Shutdown();
        applicationStarted = false;
    } else {
        engine::SceneManager::Get().UnloadAll();
        engine::Timeline::Get().KillAll();
    }
    engine::CredentialStore::SetShared(nullptr);
    ProcessFolder().reset();
}
