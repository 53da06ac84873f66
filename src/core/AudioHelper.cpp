/*
 * Sums frame times into a clock and compares it with each key's last accepted request, either
 * passing the sound on to AudioPlayer or dropping it.
 */
#include "core/AudioHelper.h"

#include "core/AudioPlayer.h"
#include "engine/time/Time.h"

void AudioHelper::PlayAudio(const std::string& audioName, float maxInterval) {
    auto last = lastPlayTimeMap.find(audioName);
    // Dropped requests do not restart the wait: with an interval of 0.5, requests at 0, 0.25 and
    // 0.5 play, drop and play.
    if (last != lastPlayTimeMap.end() && elpasedTime - last->second < maxIntervalMap[audioName]) return;
    maxIntervalMap.emplace(audioName, maxInterval);  // the first request fixes it
    lastPlayTimeMap[audioName] = elpasedTime;
    AudioPlayer::Instance()->PlayEffectByKey(audioName);
}

void AudioHelper::Update() { elpasedTime += engine::Time::deltaTime(); }
