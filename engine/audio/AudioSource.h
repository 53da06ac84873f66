#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

// A sound on a scene object. Everything is two-dimensional: there is no
// spatial blend. `pitch` is kept for callers but not applied (SDL_mixer
// plays clips at their own rate). A source that goes away stops its sound.
class AudioSource : public Component {
public:
    ClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;
    bool music = false;  // plays on the one music channel
    float volume = 1.f;
    float pitch = 1.f;

    ~AudioSource() override;
    void Start() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void SetVolume(float v);
    bool isPlaying() const;
    bool isPaused() const;
    float time() const;  // seconds into the clip

private:
    void Release();
    int voice_ = 0;
    bool played_ = false;
};

}  // namespace engine
