#pragma once
#include "core/SceneSingleton.h"

#include <map>
#include <string>

// Throttles a sound that may be asked for many times in a short while: a key
// plays again only once its interval (fixed by its first request) has passed.
class AudioHelper : public SceneSingleton<AudioHelper> {
public:
    float elpasedTime = 0.f;  // seconds, grows every frame
    std::map<std::string, float> lastPlayTimeMap;
    std::map<std::string, float> maxIntervalMap;

    void PlayAudio(const std::string& audioName, float maxInterval);
    void Update() override;
};
