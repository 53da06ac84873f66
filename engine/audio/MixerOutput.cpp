/*
 * Makes voices audible through SDL_mixer, reaching its functions through a table loaded at run
 * time. OpenMixerOutput opens the device and hands back an output that maps each effect voice to a
 * mixer channel and keeps one voice number for the music. Loaded sounds are cached by file until
 * the output is destroyed. Device changes arrive through an SDL event watch that sets two
 * process-wide flags, which DeviceLost and TakeDeviceAdded read and clear.
 */
#include "engine/audio/AudioOutput.h"
#include "engine/audio/MixerOutputLibrary.h"
#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <string>

namespace engine {
namespace {

// Set from SDL's event watch, which may run on SDL's own threads.
std::atomic<bool> deviceRemoved{false};
std::atomic<bool> deviceAdded{false};
// Stops a reopened output from adding the watch a second time.
bool watching = false;

// Only playback devices count, so unplugging a microphone does not end the output. SDL ignores
// what an event watch returns.
int WatchDevices(void*, SDL_Event* e) {
    if (e->type == SDL_AUDIODEVICEREMOVED && !e->adevice.iscapture) deviceRemoved = true;
    if (e->type == SDL_AUDIODEVICEADDED && !e->adevice.iscapture) deviceAdded = true;
    return 0;
}

constexpr int kMaxChannels = 256;

// Clamps, scales to 0..128 and rounds to nearest: 0.7 gives 89.6 + 0.5, cut to 90.
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

class MixerOutput : public AudioOutput {
public:
    explicit MixerOutput(const MixerFunctions& mix) : mix_(mix) {}

    ~MixerOutput() override {
        // After SDL_Quit the device is gone already and SDL_mixer must not be
        // called; the process is ending then, so the buffers are left.
        if (!SDL_WasInit(SDL_INIT_AUDIO)) return;
        // Playback ends before the buffers it reads are freed, and those go before the device
        // closes.
        mix_.HaltChannel(-1);
        mix_.HaltMusic();
        for (auto& [file, chunk] : chunks_) mix_.FreeChunk(chunk);
        for (auto& [file, music] : musics_) mix_.FreeMusic(music);
        mix_.CloseAudio();
    }

    bool hasDevice() const override { return true; }

    void StartEffect(int voice, const AudioClip& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return;
        int ch = FreeChannel();
        // Mix_PlayChannel counts repeats, so 0 plays once; Mix_PlayMusic below counts plays, so it
        // takes 1.
        if (mix_.PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return;
        mix_.Volume(ch, MixVolume(volume));
        channels_[voice] = ch;
    }

    void StartMusic(int voice, const AudioClip& clip, bool loop, float volume) override {
        Mix_Music* music = Music(clip);
        if (!music) return;
        mix_.VolumeMusic(MixVolume(volume));
        if (mix_.PlayMusic(music, loop ? -1 : 1) < 0) return;
        musicVoice_ = voice;
    }

    void Stop(int voice) override {
        if (voice == musicVoice_) {
            mix_.HaltMusic();
            musicVoice_ = 0;
        } else if (auto it = channels_.find(voice); it != channels_.end()) {
            mix_.HaltChannel(it->second);
            channels_.erase(it);
        }
    }

    void Release(int voice) override {
        // The mixer is not told, so the tail plays on; its channel is now unowned and FreeChannel
        // may take it.
        if (voice == musicVoice_) musicVoice_ = 0;
        channels_.erase(voice);
    }

    void Pause(int voice) override {
        if (voice == musicVoice_) mix_.PauseMusic();
        else if (auto it = channels_.find(voice); it != channels_.end()) mix_.Pause(it->second);
    }

    void Resume(int voice) override {
        if (voice == musicVoice_) mix_.ResumeMusic();
        else if (auto it = channels_.find(voice); it != channels_.end()) mix_.Resume(it->second);
    }

    void SetVolume(int voice, float volume) override {
        if (voice == musicVoice_) mix_.VolumeMusic(MixVolume(volume));
        else if (auto it = channels_.find(voice); it != channels_.end()) mix_.Volume(it->second, MixVolume(volume));
    }

    // Clears the flag as it reads it, so one removal is reported once.
    bool DeviceLost() override { return deviceRemoved.exchange(false); }

private:
    Mix_Chunk* Chunk(const AudioClip& clip) {
        if (!clip.found) return nullptr;
        auto it = chunks_.find(clip.file);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* c = mix_.LoadWAV(clip.file.c_str());
        if (!c) Log::Warning("audio: cannot read " + clip.file + ": " + SDL_GetError());
        // A failed load is stored as null too, so the file is not tried again and the warning is
        // not repeated.
        return chunks_[clip.file] = c;
    }

    Mix_Music* Music(const AudioClip& clip) {
        if (!clip.found) return nullptr;
        auto it = musics_.find(clip.file);
        if (it != musics_.end()) return it->second;
        Mix_Music* m = mix_.LoadMUS(clip.file.c_str());
        if (!m) Log::Warning("audio: cannot read " + clip.file + ": " + SDL_GetError());
        return musics_[clip.file] = m;
    }

    // A channel no voice owns, preferring one that has finished its tail.
    int FreeChannel() {
        std::set<int> owned;
        for (auto& [v, ch] : channels_) owned.insert(ch);
        int n = mix_.AllocateChannels(-1);
        int busy = -1;
        for (int c = 0; c < n; ++c) {
            if (owned.count(c)) continue;
            if (!mix_.Playing(c)) return c;
            if (busy < 0) busy = c;
        }
        // At the limit an unowned tail is cut short; below it the pool grows instead. With 16
        // channels all in use it grows to 32 and returns 16, the first new one.
        if (n >= kMaxChannels && busy >= 0) return busy;
        mix_.AllocateChannels(std::min(kMaxChannels, std::max(16, n * 2)));
        return n;
    }

    // Refers to the library's own table, which has to outlive this output.
    const MixerFunctions& mix_;
    std::map<int, int> channels_;  // voice -> channel
    // 0 while no voice holds the music channel.
    int musicVoice_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> musics_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenMixerOutput() {
    const MixerFunctions* mix = MixerOutputLibrary::Get();
    if (!mix) return nullptr;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (!watching) {
        SDL_AddEventWatch(WatchDevices, nullptr);
        watching = true;
    }
    // Cleared before opening, so that older events do not count against the new device while a
    // removal during opening still does.
    deviceRemoved = false;
    deviceAdded = false;
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return nullptr;
    mix->AllocateChannels(16);
    return std::make_unique<MixerOutput>(*mix);
}

void UseMixerLibrary(const std::string& file) {
    MixerOutputLibrary::UseFile(file.empty() ? MixerOutputLibrary::kDefaultFile : file);
}

bool TakeDeviceAdded() { return deviceAdded.exchange(false); }

void PushDeviceRemovedEvent() {
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEREMOVED;
    e.adevice.iscapture = 0;
    SDL_PushEvent(&e);
}

void FlushDeviceEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
}

}  // namespace engine
