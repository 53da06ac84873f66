#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// The audio layer: clips by resource path and numbered voices. A voice's state
// runs on game time from its clip's length, the same with or without a device,
// so "is it still playing" answers alike in headless runs and on a machine
// without sound. Headless runs, and runs where no device opens, are silent. A
// device that goes away is reopened at once when another one is there, else
// whenever a device appears or after a pause that grows from 5 s to a minute;
// meanwhile the game goes on silently and looping voices are heard again once
// a device is back.
class Audio {
public:
    static Audio& Get();
    // False once the process is tearing down its statics.
    static bool Alive();
    ~Audio();

    // "Vorpane/Sounds/ding" -> Sounds/ding.wav; a missing file gives a clip of
    // length 0 (it plays nothing).
    ClipPtr Load(const std::string& path);

    int Start(const ClipPtr& clip, bool loop, float volume, bool music);
    void Stop(int voice);
    void Pause(int voice);
    void Resume(int voice);
    void SetVolume(int voice, float volume);
    void Free(int voice);  // stops it and forgets it
    bool IsPlaying(int voice) const;
    bool IsPaused(int voice) const;
    float Elapsed(int voice) const;  // seconds into the clip (wraps when looping)

    bool hasDevice();
    int deviceOpens() const { return opens_; }
    // Once per frame (a frame hook): finished voices, a lost or returning device.
    void Update();

    // Tests: try the device even in a headless run (SDL_AUDIODRIVER=dummy).
    void UseDeviceWhenHeadless(bool use);
    // Tests: the event SDL raises when the open device is unplugged.
    void SimulateDeviceRemoved();

private:
    Audio();
    struct Voice {
        ClipPtr clip;
        bool loop = false, music = false;
        float volume = 1.f;
        double started = 0.0, pausedAt = 0.0, pausedFor = 0.0;
        enum class State { Playing, Paused, Stopped } state = State::Playing;
    };
    void EnsureOutput();
    bool TryOpen();
    void Restore();
    void ScheduleRetry();
    double Age(const Voice& v) const;
    bool Running(const Voice& v) const;

    std::map<std::string, ClipPtr> clips_;
    std::map<int, Voice> voices_;
    int nextVoice_ = 1;
    std::unique_ptr<AudioOutput> out_;
    bool deviceWhenHeadless_ = false;
    bool hooked_ = false;
    bool silentLogged_ = false;
    double retryAt_ = -1.0;
    double retryDelay_ = 5.0;
    int opens_ = 0;
};

}  // namespace engine
