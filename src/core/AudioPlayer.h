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
    // Unpauses the music; when none was ever made (the switch was off when
    // the scene asked for it), starts the music the scene asked for.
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
    // The music last asked for, kept while the music switch is off.
    std::string wantedMusic_;
    bool wantedMusicLoops_ = false;
    // Effects ClearAll let go of; still removed once they have finished.
    std::vector<engine::Ref<engine::AudioSource>> released_;
};
