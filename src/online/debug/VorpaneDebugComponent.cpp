/*
 * Steps a level number up and down, shows it in a label and starts the game on it. The number is
 * taken from the profile when the panel opens, and each step that stays at 1 or above is written
 * back at once, so closing without confirming does not undo it.
 */
#include "online/debug/VorpaneDebugComponent.h"

#include "core/AudioPlayer.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "online/LevelMan.h"
#include "online/debug/VorpaneHttpDebugComponent.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/GameMan.h"

VorpaneDebugComponent* VorpaneDebugComponent::CreateAndPop() {
    return Open<VorpaneDebugComponent>(AppConstant::GamePrefix + kTemplate, "level panel",
                                       [](auto& d) { d.InitWith(); });
}

void VorpaneDebugComponent::Bind(engine::PrefabRefs& refs) {
    lblLevel = refs.Get<engine::Label>("lblLevel");
    refs.BindButton("btnAdd", this, &VorpaneDebugComponent::OnAddLevel);
    refs.BindButton("btnAdd30", this, &VorpaneDebugComponent::OnAdd30Level);
    refs.BindButton("btnSub", this, &VorpaneDebugComponent::OnSubLevel);
    refs.BindButton("btnSub30", this, &VorpaneDebugComponent::OnSub30Level);
    refs.BindButton("btnConfirm", this, &VorpaneDebugComponent::ConfirmClicked);
    refs.BindButton("btnClose", this, &VorpaneDebugComponent::CloseClicked);
    refs.BindButton("btnHttpDebug", this, &VorpaneDebugComponent::HttpDebugClicked);
}

// Writes to the label, so Bind must have found it first.
void VorpaneDebugComponent::InitWith() {
    level = PlayerMan::Instance()->GetLevel();
    ShowLevel();
}

void VorpaneDebugComponent::ShowLevel() {
    lblLevel->SetText(engine::Localization::Format("level_title", {std::to_string(level)}));
}

// No upper limit is applied: from level 12, a step of 30 stores and shows 42.
void VorpaneDebugComponent::Add(int n) {
    level += n;
    PlayerMan::Instance()->ForceSetLevel(level);
    ShowLevel();
}

void VorpaneDebugComponent::Sub(int n) {
    // From level 12, a step of 30 gives -18: the panel shows 1 while the profile stays at 12.
    level -= n;
    // Below the first level the panel shows level 1 and the profile keeps its own.
    if (level <= 0)
        level = 1;
    else
        PlayerMan::Instance()->ForceSetLevel(level);
    ShowLevel();
}

void VorpaneDebugComponent::ConfirmClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Leaves challenge mode and sets the level before the scene load is requested, so the game
    // scene finds both in place.
    LevelMan::Instance()->ChooseNormalLevel();
    GameMan::Instance()->currentLevel = level;
    engine::SceneManager::Get().LoadScene("GameScene");
    Close();
}

void VorpaneDebugComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void VorpaneDebugComponent::HttpDebugClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Opens on top; this panel is not closed.
    VorpaneHttpDebugComponent::CreateAndPop();
}
