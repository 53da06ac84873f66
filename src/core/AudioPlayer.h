#pragma once
#include "core/SceneSingleton.h"

#include <string>

// Interim: sounds arrive with the audio work; calls are accepted and ignored.
class AudioPlayer : public SceneSingleton<AudioPlayer> {
public:
    void PlaySound(const std::string& key, float volume = 1.f) {}
    void StopSound(const std::string& key) {}
    void ClearAllSounds() {}
};
