#include "startup/GameBoot.h"

#include "engine/i18n/Localization.h"
#include "online/HttpMan.h"
#include "services/AdNetworkSetup.h"

#include "core/AudioSwitches.h"
#include "core/BackKey.h"
#include "core/NoticeComponent.h"
#include "services/AndroidUtils.h"
#include "engine/app/Application.h"
#include "engine/app/FaultGuard.h"
#include "engine/json/Json.h"
#include "engine/storage/KeyValueStorage.h"
#include "engine/log/Log.h"
#include "engine/scene/EngineComponents.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "startup/GamePrepare.h"
#include "startup/LogicMan.h"
#include "startup/StorageNotice.h"
#include "store/StoreMan.h"

namespace {

constexpr const char* kHomeScene = "StartScene";

void RegisterScene(const std::string& name) {
    engine::SceneManager::Get().Register(name, [name](engine::Scene&) {
        engine::Prefab::Instantiate(AppConstant::GamePrefix + "Scenes/" + name);
    });
}

}  // namespace

void GameBoot::RegisterAll() {
    // The desktop native layer answers the bridge from the first call on.
    AndroidUtils::Instance();
    // The sound switches live in the player's storage.
    AudioSwitchStorage() = {
        [](const std::string& k, int d) { return engine::KeyValueStorage::Get().GetInt(k, d); },
        [](const std::string& k, int v) { engine::KeyValueStorage::Get().SetInt(k, v); }};
    // A part of a screen that failed (a broken prefab) is already disabled and
    // logged; the player is told, and OK goes home, where the game works.
    engine::Application::Get().onQuit = [] { GamePrepare::OnApplicationQuit(); };
    engine::FaultGuard::onFault = [](const std::string&) {
        bool home = engine::SceneManager::Get().CurrentSceneName() == kHomeScene;
        NoticeComponent::CreateAndPopYes(engine::Localization::Get("screen_not_loaded"), [home] {
            if (!home) engine::SceneManager::Get().LoadScene(kHomeScene);
        });
    };
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    StorageNotice::Install();
    BackKey::Install();
    for (const char* s : {"LoadingScene", "StartScene", "GameScene", "LevelScene", "LoadingResourcesScene"}) RegisterScene(s);
    RegisterScene("LeaderboardScene");
    for (const char* s : {"EditorLevelScene", "MyLevelScene"}) RegisterScene(s);
    // The title's own game scene, as the resource loader names it.
    engine::SceneManager::Get().Register("Vorpane_GameScene", [](engine::Scene&) {
        engine::Prefab::Instantiate(AppConstant::GamePrefix + "Scenes/GameScene");
    });
}

bool GameBoot::LoadData(std::string& error) {
    try {
        AppConstant::LoadSettings();
        AdNetworkSetup::Load();
        // Loaded before the first frame, so a bad table stops the game here;
        // the loading scene's own call then finds the data loaded.
        LogicMan::Instance()->StartGame();
        engine::Log::Info("game server: " + HttpMan::Instance()->GetServerUrl());
        return true;
    } catch (const engine::AssetError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("start-up failed: ") + e.what();
    }
    return false;
}
