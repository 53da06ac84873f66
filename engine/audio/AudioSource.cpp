/*
 * Plays a clip through the shared Audio object and remembers the sound by its voice number, where
 * 0 means none. Play frees the earlier voice first, so a source holds at most one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

namespace engine {

AudioSource::~AudioSource() { Release(); }

void AudioSource::Release() {
    // The audio layer may be gone before this source is, and must not be called then.
    if (voice_ && Audio::Alive()) Audio::Get().Free(voice_);
    voice_ = 0;
}

void AudioSource::Start() {
    // An explicit Play before Start counts too, so the sound is not begun twice.
    if (playOnAwake && !played_) Play();
}

void AudioSource::OnDestroy() { Release(); }

void AudioSource::Play() {
    Release();
    played_ = true;
    voice_ = Audio::Get().Start(clip, loop, volume, music);
}

void AudioSource::Stop() {
    if (voice_) Audio::Get().Stop(voice_);
}

void AudioSource::Pause() {
    if (voice_) Audio::Get().Pause(voice_);
}

void AudioSource::UnPause() {
    if (voice_) Audio::Get().Resume(voice_);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice_) Audio::Get().SetVolume(voice_, v);
}

bool AudioSource::isPlaying() const { return voice_ && Audio::Get().IsPlaying(voice_); }
bool AudioSource::isPaused() const { return voice_ && Audio::Get().IsPaused(voice_); }
float AudioSource::time() const { return voice_ ? Audio::Get().Elapsed(voice_) : 0.f; }

}  // namespace engine
