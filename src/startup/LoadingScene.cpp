/*
 * Sets up services and game data in one pass, then holds the screen while a bar fills by elapsed
 * time. Start works in sequence: analytics, language, graphics quality, the current app, the game
 * data, then remote config, notifications and cross promotion. Update runs the bar and hands over
 * to OnEnterGameScene, whose entered_ flag lets the home scene be loaded once.
 */
#include "startup/LoadingScene.h"

#include "core/AudioPlayer.h"
#include "core/DialogManager.h"
#include "core/Utils.h"
#include "cross/CrossPromoManager.h"
#include "engine/device/DeviceInfo.h"
#include "engine/i18n/Localization.h"
#include "progression/AppConstant.h"
#include "engine/log/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"
#include "progression/GameMan.h"
#include "services/AnalyseManager.h"
#include "services/AppsMan.h"
#include "services/NotificationManager.h"
#include "startup/LogicMan.h"

#include <algorithm>

// The upper bound is inclusive and the lower one is not: 3097 gives level 5, 3096 and 2049 give 3,
// and 2048 gives 0.
int LoadingScene::QualityForMemory(int mb) {
    if (mb >= 3097) return 5;
    if (mb > 2048) return 3;
    return 0;
}

void LoadingScene::Load(const engine::Props& p) { enterSeconds = p.Float("enterSeconds", enterSeconds); }

void LoadingScene::Bind(engine::PrefabRefs& refs) { progress = refs.Get<engine::Image>("progress"); }

void LoadingScene::ApplyChosenLanguage() {
    engine::Localization::SetLanguage(!AppConstant::LanguageFromCommandLine.empty()
                                          ? AppConstant::LanguageFromCommandLine
                                          : engine::Localization::LanguageForLocale(engine::DeviceInfo::Locale()));
}

void LoadingScene::Start() {
    AnalyseManager::Instance()->InitSdk(Utils::GetVersion());
    ApplyChosenLanguage();
    engine::QualitySettings::SetQualityLevel(QualityForMemory(engine::DeviceInfo::SystemMemoryMB()), true);
    AppsMan::Instance()->SelectApp(AppName::Vorpane);
    LogicMan::Instance()->StartGame();
    GameMan::Instance()->RegisterRemoteConfig();
    NotificationManager::Instance()->RegisterNotification();
    CrossPromoManager::Instance()->Prepare();
    AnalyseManager::Instance()->SetValue("Scene", "LoadingScene");
}

void LoadingScene::Update() {
    // The bar fills, then the home screen opens (what the loading animation does).
    elapsed_ += engine::Time::deltaTime();
    // With enterSeconds at 1.2, an elapsed 0.6 fills half the bar; the cap holds it at full when a
    // long frame overshoots.
    if (progress) progress->fillAmount = std::min(1.f, elapsed_ / enterSeconds);
    if (!entered_ && elapsed_ >= enterSeconds) OnEnterGameScene();
}

void LoadingScene::OnEnterGameScene() {
    // The method is public, so it checks the flag itself rather than rely on Update's test.
    if (entered_) return;
    entered_ = true;
    engine::SceneManager::Get().LoadScene("StartScene");
}

void LoadingScene::OnDestroy() {
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
}
