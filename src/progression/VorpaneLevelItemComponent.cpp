#include "progression/VorpaneLevelItemComponent.h"

#include "core/AudioPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "progression/GameMan.h"
#include "progression/LevelsMan.h"

void VorpaneLevelItemComponent::Bind(engine::PrefabRefs& refs) {
    ndLock = refs.Object("ndLock");
    ndUnLock = refs.Object("ndUnLock");
    ndLevel = refs.Object("ndLevel");
    lblLevel = refs.Get<engine::Label>("lblLevel");
    lblLevel2 = refs.Get<engine::Label>("lblLevel2");
    mask = refs.Object("mask");
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { LevelClicked(); };
}

void VorpaneLevelItemComponent::Init(const LevelConfigPtr& config, int slot) {
    levelConfig = config;
    index = slot;
    Refresh();
}

void VorpaneLevelItemComponent::Refresh() {
    if (!levelConfig) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    ndLock->SetActive(false);
    ndUnLock->SetActive(false);
    std::string name = "LV" + std::to_string(levelConfig->id);
    lblLevel->SetText(name);
    lblLevel2->SetText(name);
    if (IsLocked()) {
        ndLock->SetActive(true);
        return;
    }
    ndUnLock->SetActive(true);
    for (auto& child : ndLevel->children()) engine::GameObject::Destroy(child.get());
    LevelsMan::Instance()->CreateLevel(levelConfig, 0.28f, ndLevel, index);
}

bool VorpaneLevelItemComponent::IsLocked() const {
    return !levelConfig || levelConfig->id > GameMan::Instance()->GetUnlockLevel();
}

void VorpaneLevelItemComponent::LevelClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (IsLocked()) return;
    auto* gm = GameMan::Instance();
    gm->PlayLevel(gm->levelListType, levelConfig->id);
}
