/*
 * Fills a progress bar and then loads the game scene. Start empties the bar and, a tenth of a
 * second later, has the data loaded for the Vorpane title and raises loading_. Until then Update
 * returns at once; from then on it fills the bar by elapsed time, half a second in all, and lowers
 * loading_ before asking for the scene, so the request is made once.
 */
#include "startup/LoadingResourcesScene.h"

#include "core/AudioPlayer.h"
#include "core/DialogManager.h"
#include "core/Utils.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"
#include "services/AppsMan.h"
#include "startup/LogicMan.h"
#include "store/StoreMan.h"

#include <algorithm>

void LoadingResourcesScene::Bind(engine::PrefabRefs& refs) { progress = refs.Get<engine::Image>("progress"); }

void LoadingResourcesScene::Start() {
    Utils::DoGC(false);
    progress->fillAmount = 0.f;
    engine::Timeline::Get().After(0.1f, [this] {
        if (AppsMan::Instance()->GetCurrentName() == AppName::Vorpane) {
            LogicMan::Instance()->StartGame();
            StoreMan::Instance()->Init();
        }
        // Raised last: if StartGame throws, the bar stays empty and the game scene is not entered.
        loading_ = true;
    }, this);
}

void LoadingResourcesScene::Update() {
    if (!loading_) return;
    // Scenes are built in one frame; the bar still shows the load as it goes.
    loadProgress_ = std::min(1.f, loadProgress_ + engine::Time::deltaTime() * 2.f);
    shown_ = std::max(shown_, loadProgress_);  // never backwards
    progress->fillAmount = shown_;
    if (loadProgress_ >= 1.f) {
        loading_ = false;
        engine::SceneManager::Get().LoadScene(AppConstant::ScenePrefix + "GameScene");
    }
}

void LoadingResourcesScene::OnDestroy() {
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}
