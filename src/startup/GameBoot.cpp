#include "startup/GameBoot.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/EngineComponents.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "store/StoreMan.h"

namespace {

void RegisterScene(const std::string& name) {
    engine::SceneManager::Get().Register(name, [name](engine::Scene&) {
        engine::Prefab::Instantiate(AppConstant::GamePrefix + "Scenes/" + name);
    });
}

}  // namespace

void GameBoot::RegisterAll() {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    for (const char* s : {"StartScene", "GameScene"}) RegisterScene(s);
}

bool GameBoot::LoadData(std::string& error) {
    try {
        AppConstant::LoadSettings();
        // Tables before the profile: the profile's repair reads them.
        ConfigMan::Instance()->Reload();
        PlayerMan::Instance();
        StoreMan::Instance()->Init();
        return true;
    } catch (const engine::AssetError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("start-up failed: ") + e.what();
    }
    return false;
}
