#pragma once
#include "core/DialogComponent.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

// The settings dialog: sound, music and vibration switches, the version and a
// feedback e-mail.
class SettingComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/SettingView";  // without the game prefix
    static SettingComponent* CreateAndPop();

    engine::GameObject* ndAudioOn = nullptr;
    engine::GameObject* ndAudioOff = nullptr;
    engine::GameObject* ndMusicOn = nullptr;
    engine::GameObject* ndMusicOff = nullptr;
    engine::GameObject* ndVibrateOn = nullptr;
    engine::GameObject* ndVibrateOff = nullptr;
    engine::Label* lblVersion = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    void InitWith();
    void AudioClicked();
    void MusicClicked();
    void VibrateClicked();
    void ContactClicked();
    void CloseClicked();

private:
    void ShowSwitches();
};
