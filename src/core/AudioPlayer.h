#pragma once
#include "core/SceneSingleton.h"

#include <string>

// Interim: sounds arrive with the audio work; calls are accepted and ignored.
class AudioPlayer : public SceneSingleton<AudioPlayer> {
public:
    void PlaySound(const std::string& key, float volume = 1.f) {}
    void StopSound(const std::string& key) {}
    void ClearAllSounds() {}
    void PlayEffectByKey(const std::string& key) {}
    bool IsEffectOn() const { return effectOn_; }
    bool IsMusicOn() const { return musicOn_; }
    bool IsVibrateOn() const { return vibrateOn_; }
    void SetEffectOn(bool on) { effectOn_ = on; }
    void SetMusicOn(bool on) { musicOn_ = on; }
    void SetVibrateOn(bool on) { vibrateOn_ = on; }
    void PauseMusics() {}
    void ResumeMusics() {}

private:
    bool effectOn_ = true, musicOn_ = true, vibrateOn_ = true;
};
