#include "startup/StartScene.h"

#include "core/AudioPlayer.h"
#include "core/DialogManager.h"
#include "core/SettingComponent.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/GameMan.h"

void StartScene::Bind(engine::PrefabRefs& refs) {
    if (auto* b = refs.Get<engine::Button>("btnPlay")) b->onClick = [this] { PlayClicked(); };
    if (auto* b = refs.Get<engine::Button>("btnSetting")) b->onClick = [this] { SettingClicked(); };
}

void StartScene::PlayClicked() {
    AudioPlayer::Instance()->PlaySound("button");
    auto* gm = GameMan::Instance();
    gm->levelListType = LevelListType::Normal;
    gm->currentLevel = PlayerMan::Instance()->GetPlayer().level;
    engine::SceneManager::Get().LoadScene("GameScene");
}

void StartScene::SettingClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SettingComponent::CreateAndPop();
}

void StartScene::OnDestroy() { DialogManager::Instance()->CloseAll(); }
