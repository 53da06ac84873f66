/*
 * Shows the settings dialog and turns its clicks into changes of the audio player's switches or a
 * feedback mail. AudioPlayer holds the on/off state and the dialog keeps no copy: a click flips
 * the value there, then ShowSwitches reads it back and redraws the three switches. InitWith does
 * the first drawing the same way and needs the objects that Bind has looked up.
 */
#include "core/SettingComponent.h"

#include "core/AudioPlayer.h"
#include "core/NoticeComponent.h"
#include "core/Utils.h"
#include "engine/scene/Prefab.h"
#include "engine/device/DeviceInfo.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"
#include "services/ShareManager.h"

SettingComponent* SettingComponent::CreateAndPop() {
    return Open<SettingComponent>(kTemplate, "settings", [](auto& d) { d.InitWith(); });
}

void SettingComponent::Bind(engine::PrefabRefs& refs) {
    ndAudioOn = refs.Object("ndAudioOn");
    ndAudioOff = refs.Object("ndAudioOff");
    ndMusicOn = refs.Object("ndMusicOn");
    ndMusicOff = refs.Object("ndMusicOff");
    ndVibrateOn = refs.Object("ndVibrateOn");
    ndVibrateOff = refs.Object("ndVibrateOff");
    lblVersion = refs.Get<engine::Label>("lblVersion");
    refs.BindButton("btnAudio", this, &SettingComponent::AudioClicked);
    refs.BindButton("btnMusic", this, &SettingComponent::MusicClicked);
    refs.BindButton("btnVibrate", this, &SettingComponent::VibrateClicked);
    refs.BindButton("btnContact", this, &SettingComponent::ContactClicked);
    refs.BindButton("btnClose", this, &SettingComponent::CloseClicked);
}

void SettingComponent::InitWith() {
    ShowSwitches();
    lblVersion->SetText("v" + Utils::GetVersion());
}

// Each switch is a pair of objects of which exactly one is active, so both halves are set from the
// same value.
void SettingComponent::ShowSwitches() {
    auto* a = AudioPlayer::Instance();
    ndAudioOn->SetActive(a->IsEffectOn());
    ndAudioOff->SetActive(!a->IsEffectOn());
    ndMusicOn->SetActive(a->IsMusicOn());
    ndMusicOff->SetActive(!a->IsMusicOn());
    ndVibrateOn->SetActive(a->IsVibrateOn());
    ndVibrateOff->SetActive(!a->IsVibrateOn());
}

void SettingComponent::AudioClicked() {
    auto* a = AudioPlayer::Instance();
    // Asked for before the flip, so the click is played under the setting the player is leaving.
    a->PlayEffectByKey("button");
    a->SetEffectOn(!a->IsEffectOn());
    ShowSwitches();
}

void SettingComponent::MusicClicked() {
    auto* a = AudioPlayer::Instance();
    a->PlayEffectByKey("button");
    a->SetMusicOn(!a->IsMusicOn());
    // Besides storing the switch, the music itself is resumed or paused, according to the value
    // read back after the flip.
    if (a->IsMusicOn()) a->ResumeMusics();
    else a->PauseMusics();
    ShowSwitches();
}

void SettingComponent::VibrateClicked() {
    auto* a = AudioPlayer::Instance();
    a->PlayEffectByKey("button");
    a->SetVibrateOn(!a->IsVibrateOn());
    ShowSwitches();
}

void SettingComponent::ContactClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    using engine::Localization;
    std::string subject = Localization::Get("app_name") + " " + Localization::Get("feed_back_title");
    std::string body = "My problem/suggestion is:";
    // Ten line breaks leave room to type above the device facts that follow.
    body += std::string(10, '\n');
    body += "Please don't delete the important info below!\n";
    body += "Version=" + Utils::GetVersion() + "\n";
    // The language the player sees, and the system's beside it.
    body += "Language=" + Localization::language() + "\n";
    body += "SystemLanguage=" + engine::DeviceInfo::LanguageName() + "\n";
    body += "Region=" + engine::DeviceInfo::RegionName() + "\n";
    body += "Model=" + engine::DeviceInfo::Model() + "\n";
    // A false result means no mail was started, so a notice gives the player the address instead;
    // its null action makes the button just close it.
    if (ShareManager::Instance()->SendEmail(AppConstant::FeedBackEmail, subject, body)) return;
    // May be null when the notice could not be built, hence the test before its label is used.
    auto* notice =
        NoticeComponent::CreateAndPopYes(Localization::Format("contact_no_mail_program", {AppConstant::FeedBackEmail}),
                                         nullptr);
    // A little smaller than a notice's usual text, so the address stays on one line.
    if (notice && notice->lbInfo) notice->lbInfo->fontSize = 30.f;
}

void SettingComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}
