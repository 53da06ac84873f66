#pragma once
#include <SDL_mixer.h>

#include <string>

namespace engine {

// The SDL_mixer functions the mixer output calls, typed by SDL_mixer's own
// declarations.
struct MixerFunctions {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
};

// SDL_mixer (and the decoders and synthesizer it pulls in) is loaded when a
// device is first wanted, not at start: headless runs never map it. Stays
// loaded for the rest of the process once it is.
class MixerOutputLibrary {
public:
    static constexpr const char* kDefaultFile = "libSDL2_mixer-2.0.so.0";

    // The functions, loading the library on the first call; null when it
    // cannot be loaded or lacks one of them (logged once; not tried again).
    static const MixerFunctions* Get();
    // The file to load instead of kDefaultFile. Only before any output is
    // open: whatever was loaded is forgotten.
    static void UseFile(const std::string& file);
};

}  // namespace engine
