#pragma once
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace engine {

// Where voices are heard. Voices are numbered by the audio layer, which keeps
// their state; an output only makes (or does not make) the sound.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool hasDevice() const = 0;
    virtual void StartEffect(int voice, const AudioClip& clip, bool loop, float volume) = 0;
    // The one music channel: a new music replaces the one playing.
    virtual void StartMusic(int voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    // The voice has run out: forget it without cutting its tail.
    virtual void Release(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // True once the device has gone away (checked every frame).
    virtual bool DeviceLost() = 0;
};

// Hears nothing: headless runs, and any time no device can be opened.
class SilentOutput : public AudioOutput {
public:
    bool hasDevice() const override { return false; }
    void StartEffect(int, const AudioClip&, bool, float) override {}
    void StartMusic(int, const AudioClip&, bool, float) override {}
    void Stop(int) override {}
    void Release(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void SetVolume(int, float) override {}
    bool DeviceLost() override { return false; }
};

// SDL_mixer on the default output device; null when none opens, or when
// SDL_mixer itself cannot be loaded (it is loaded at the first call).
std::unique_ptr<AudioOutput> OpenMixerOutput();
// The SDL_mixer file OpenMixerOutput loads (empty: the usual one); only
// while no mixer output is open.
void UseMixerLibrary(const std::string& file);
// A device appeared since the last call (a reason to try opening again).
bool TakeDeviceAdded();
// Pushes the event SDL raises when the open output device goes away.
void PushDeviceRemovedEvent();
// Drops queued device events nobody polls (headless runs).
void FlushDeviceEvents();

}  // namespace engine
