#pragma once
#include "core/SceneSingleton.h"
#include "engine/audio/AudioSource.h"

#include <string>
#include <vector>

// Sound effects, the background music and vibration, each behind its switch.
// Every effect is a fresh source on an object of its own that outlives scene
// changes; finished ones are removed once per frame. Music hangs under the
// player's own object.
class AudioPlayer : public SceneSingleton<AudioPlayer> {
public:
    static inline const std::string AUDIO_PREFIX = "Sounds/";
    static constexpr float kMusicVolume = 0.6f;

    // In order of starting.
    std::vector<engine::Ref<engine::AudioSource>> effects;
    std::vector<engine::Ref<engine::AudioSource>> musics;

    void PlayEffectByKey(const std::string& effectName, bool loop, float pitch, float volume);
    void PlayEffectByKey(const std::string& effectName) { PlayEffectByKey(effectName, false, 1.f, 1.f); }
    bool IsPlayingEffect(const std::string& effectName) const;
    void StopEffectByKey(const std::string& effectName, bool all);

    void PlayMusicByKey(const std::string& musicName, bool loop);
    bool IsMusicPlaying() const;
    void StopMusic(const std::string& musicName);
    void StopMusics();
    void PauseMusics();
    void ResumeMusics();

    void StopAllEffects();
    // Stops tracking the effects without stopping them (scene ends).
    void ClearAll();

    bool IsEffectOn() const;
    bool IsMusicOn() const;
    bool IsVibrateOn() const;
    void SetEffectOn(bool on);
    void SetMusicOn(bool on);
    void SetVibrateOn(bool on);

    void Vibrate(const std::string& strength);
    void VibrateShort();
    void VibrateLong();

    void Update() override;

private:
    engine::AudioSource* MakeSource(const std::string& key, engine::GameObject* parent);
    // Effects ClearAll let go of; still removed once they have finished.
    std::vector<engine::Ref<engine::AudioSource>> released_;
};
