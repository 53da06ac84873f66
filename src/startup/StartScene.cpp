/*
 * Runs the home screen. Bind wires buttons to their handlers, and Start adjusts the layout, checks
 * the daily bonus, shows a banner and sees that music plays. A handler plays the button sound and
 * then either pops a dialog or moves on through GameMan or the scene manager. OnDestroy takes back
 * the banner, the audio and the open dialogs.
 */
#include "startup/StartScene.h"

#include "engine/i18n/Localization.h"
#include "core/AudioPlayer.h"
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "core/SettingComponent.h"
#include "online/debug/VorpaneDebugComponent.h"
#include "core/Utils.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "online/LevelMan.h"
#include "online/NetworkCheckComponent.h"
#include "online/NetworkReachability.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/GameMan.h"
#include "services/AdsManager.h"
#include "skins/VorpaneSkinComponent.h"
#include "store/VorpaneLimitOfferComponent.h"

void StartScene::Bind(engine::PrefabRefs& refs) {
    ndLeftTop = refs.Object("ndLeftTop");
    refs.BindButton("btnPlay", this, &StartScene::PlayClicked);
    refs.BindButton("btnLevel", this, &StartScene::LevelClicked);
    refs.BindButton("btnSetting", this, &StartScene::SettingClicked);
    refs.BindButton("btnSkin", this, &StartScene::SkinClicked);
    // btnSpecialOffer is pressed through its VorpaneSpecialOfferEntranceComponent.
}

void StartScene::Start() {
    if (Utils::IsNotchScreen()) ndLeftTop->localPosition.y -= 40.f;
    auto* gm = GameMan::Instance();
    // The entry pop-up is handed over as a callback, which leaves its timing to CheckDailyBonus.
    gm->CheckDailyBonus([] { GameMan::Instance()->ShowEnterGamePop(); });
    LevelMan::Instance()->ChooseNormalLevel();
    AdsManager::Instance()->ShowBannerAd("bottom");
    // The flag sits on GameMan rather than on this component, so coming back to the home screen
    // offline does not pop the warning again.
    if (!NetworkReachability::IsReachable() && !gm->showedNetwork) {
        gm->showedNetwork = true;
        NetworkCheckComponent::CreateAndPop();
    }
    auto* audio = AudioPlayer::Instance();
    // Music that is already playing is left alone instead of starting over.
    if (!audio->IsMusicPlaying()) audio->PlayMusicByKey("bg", true);
}

void StartScene::OnDestroy() {
    // The key must match the one given to ShowBannerAd in Start.
    AdsManager::Instance()->RemoveBannerAd("bottom");
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}

void StartScene::PlayClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // The level comes from the profile, so the profile must be loaded before this button is used.
    GameMan::Instance()->PlayLevel(LevelListType::Normal, PlayerMan::Instance()->GetPlayer().level);
}

void StartScene::LevelClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Set before the load is asked for, so the choice is in place when the new scene starts.
    GameMan::Instance()->levelListType = LevelListType::Normal;
    engine::SceneManager::Get().LoadScene("LevelScene");
}

void StartScene::SettingClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // A developer's build jumps to any level from here instead.
    if (AppConstant::IsDebug)
        VorpaneDebugComponent::CreateAndPop();
    else
        SettingComponent::CreateAndPop();
}

void StartScene::SkinClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    VorpaneSkinComponent::CreateAndPop(ItemType::SKIN);
}

void StartScene::OnSpecialOfferClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    VorpaneLimitOfferComponent::CreateAndPop();
}
