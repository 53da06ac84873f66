#include "engine/audio/Audio.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {

// Kept outside the object so it can still be read after the object is destroyed. It is also false
// before the first Get, since the constructor sets it.
bool alive = false;
// Retries back off: trying a missing device is slow and noisy on some systems.
constexpr double kFirstRetry = 5.0;
constexpr double kLongestRetry = 60.0;

bool WantDevice(bool whenHeadless) { return !Application::Get().headless() || whenHeadless; }

}  // namespace

Audio& Audio::Get() {
    static Audio audio;
    return audio;
}

Audio::Audio() { alive = true; }

Audio::~Audio() {
    alive = false;
    out_.reset();
}

bool Audio::Alive() { return alive; }

// Missing clips are cached too: the warning comes once per path, and a file added later is not
// noticed.
ClipPtr Audio::Load(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->file = Resources::FileFor(path, ".wav");
    std::error_code ec;
    clip->found = std::filesystem::is_regular_file(clip->file, ec);
    clip->length = clip->found ? WavLength(clip->file) : 0.f;
    if (!clip->found) Log::Warning("audio: no sound at " + path);
    return clips_[path] = clip;
}

// On return out_ is set, with a device or silent, so callers may use it without a null test.
void Audio::EnsureOutput() {
    if (out_) return;
    if (!hooked_) {
        // The hook asks Alive first because Get would hand out a destroyed object during teardown.
        Application::Get().frameHooks.push_back([] {
            if (Audio::Alive()) Audio::Get().Update();
        });
        hooked_ = true;
    }
    if (WantDevice(deviceWhenHeadless_) && TryOpen()) return;
    out_ = std::make_unique<SilentOutput>();
    if (WantDevice(deviceWhenHeadless_)) {
        if (!silentLogged_) Log::Warning("audio: no output device, playing silently");
        silentLogged_ = true;
        ScheduleRetry();
    }
}

// The delay doubles after it is used: failed tries in a row wait 5, 10, 20, 40, then 60 seconds. A
// successful open resets it.
void Audio::ScheduleRetry() {
    retryAt_ = Time::time() + retryDelay_;
    retryDelay_ = std::min(kLongestRetry, retryDelay_ * 2.0);
}

// Replaces out_ only on success, so a failed try leaves the current output in place.
bool Audio::TryOpen() {
    auto opened = OpenMixerOutput();
    if (!opened) return false;
    out_ = std::move(opened);
    ++opens_;
    retryDelay_ = kFirstRetry;
    Log::Info("audio: output device opened");
    return true;
}

// Looping voices come back on a new device; one-shot sounds that were cut off
// are not replayed halfway.
void Audio::Restore() {
    for (auto& [id, v] : voices_) {
        if (!v.loop || v.state == Voice::State::Stopped || !v.clip || v.clip->length <= 0.f) continue;
        if (v.music) out_->StartMusic(id, *v.clip, true, v.volume);
        else out_->StartEffect(id, *v.clip, true, v.volume);
        // The new output has to know the voice as paused, or a later Resume would have nothing to
        // continue.
        if (v.state == Voice::State::Paused) out_->Pause(id);
    }
}

// Time spent paused does not count. A voice started at 10 and paused at 12 stays at age 2; resumed
// at 15, it is 3 at time 16.
double Audio::Age(const Voice& v) const {
    double now = v.state == Voice::State::Paused ? v.pausedAt : Time::time();
    return now - v.started - v.pausedFor;
}

bool Audio::Running(const Voice& v) const {
    if (v.state != Voice::State::Playing || !v.clip || v.clip->length <= 0.f) return false;
    return v.loop || Age(v) < v.clip->length;
}

// Returns a fresh id even for a null or missing clip; such a voice never counts as playing, and
// the next Update marks it stopped.
int Audio::Start(const ClipPtr& clip, bool loop, float volume, bool music) {
    EnsureOutput();
    if (music)  // one music channel: the new music takes it over
        for (auto& [id, v] : voices_)
            if (v.music) v.state = Voice::State::Stopped;
    int id = nextVoice_++;
    Voice& v = voices_[id];
    v.clip = clip;
    v.loop = loop;
    v.music = music;
    v.volume = volume;
    v.started = Time::time();
    if (clip && clip->found && clip->length > 0.f) {
        if (music) out_->StartMusic(id, *clip, loop, volume);
        else out_->StartEffect(id, *clip, loop, volume);
    }
    return id;
}

// The entry stays in the table until Free, so the id remains valid for queries.
void Audio::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.state = Voice::State::Stopped;
    if (out_) out_->Stop(voice);
}

// A voice past its end but not yet seen by Update is not running, so it cannot be paused.
void Audio::Pause(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Running(it->second)) return;
    it->second.state = Voice::State::Paused;
    it->second.pausedAt = Time::time();
    out_->Pause(voice);
}

void Audio::Resume(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.state != Voice::State::Paused) return;
    it->second.pausedFor += Time::time() - it->second.pausedAt;
    it->second.state = Voice::State::Playing;
    out_->Resume(voice);
}

void Audio::SetVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Remembered so that Restore can start a looping voice at its current volume.
    it->second.volume = volume;
    if (out_) out_->SetVolume(voice, volume);
}

void Audio::Free(int voice) {
    if (voices_.erase(voice) && out_) out_->Stop(voice);
}

bool Audio::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && Running(it->second);
}

bool Audio::IsPaused(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.state == Voice::State::Paused;
}

float Audio::Elapsed(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.clip || it->second.clip->length <= 0.f) return 0.f;
    double len = it->second.clip->length, age = Age(it->second);
    // At age 7 a 3 second clip gives 1 when looping and 3 when not.
    return static_cast<float>(it->second.loop ? std::fmod(age, len) : std::min(age, len));
}

// Not a plain query: the first call may open the device.
bool Audio::hasDevice() {
    EnsureOutput();
    return out_->hasDevice();
}

void Audio::Update() {
    if (!out_) return;
    if (Application::Get().headless()) FlushDeviceEvents();
    double now = Time::time();
    if (out_->DeviceLost()) {
        Log::Warning("audio: output device lost");
        // Destroys the lost output before a new one is opened, and leaves a working silent one if
        // opening fails.
        out_ = std::make_unique<SilentOutput>();
        if (TryOpen()) Restore();
        else ScheduleRetry();
    } else if (!out_->hasDevice() && WantDevice(deviceWhenHeadless_)) {
        bool added = TakeDeviceAdded();
        // A negative retryAt_ means no retry is scheduled. A newly added device is tried at once,
        // without waiting for the deadline.
        if (added || (retryAt_ >= 0.0 && now >= retryAt_)) {
            if (TryOpen()) Restore();
            else ScheduleRetry();
        }
    }
    for (auto& [id, v] : voices_)
        if (v.state == Voice::State::Playing && !Running(v)) {
            // Looping voices with a usable clip never get here, because Running ignores their age.
            v.state = Voice::State::Stopped;
            out_->Release(id);
        }
}

void Audio::UseDeviceWhenHeadless(bool use) {
    deviceWhenHeadless_ = use;
    // EnsureOutput returns early while an output exists, so the old one must go first for the new
    // setting to take effect.
    out_.reset();
    retryAt_ = -1.0;
    EnsureOutput();
    Restore();
}

void Audio::SimulateDeviceRemoved() { PushDeviceRemovedEvent(); }

}  // namespace engine
