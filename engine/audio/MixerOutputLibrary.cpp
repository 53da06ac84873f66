/*
 * Loads SDL_mixer on demand and serves its functions as one table. Get and UseFile both go to a
 * single LazyLibrary, created at the first use of either, which is given the default file name and
 * BindAll to fill the table.
 */
#include "engine/audio/MixerOutputLibrary.h"

#include "engine/device/SharedLibrary.h"

namespace engine {
namespace {

bool BindAll(SharedLibrary& lib, MixerFunctions& f) {
    // The chain stops at the first function that will not bind, so true means that every pointer
    // was bound. A function added to MixerFunctions needs its own Bind here, or it stays null.
    return lib.Bind(f.OpenAudio, "Mix_OpenAudio") && lib.Bind(f.CloseAudio, "Mix_CloseAudio") &&
           lib.Bind(f.AllocateChannels, "Mix_AllocateChannels") && lib.Bind(f.LoadWAV, "Mix_LoadWAV") &&
           lib.Bind(f.LoadMUS, "Mix_LoadMUS") && lib.Bind(f.FreeChunk, "Mix_FreeChunk") &&
           lib.Bind(f.FreeMusic, "Mix_FreeMusic") && lib.Bind(f.PlayChannel, "Mix_PlayChannel") &&
           lib.Bind(f.PlayMusic, "Mix_PlayMusic") && lib.Bind(f.HaltChannel, "Mix_HaltChannel") &&
           lib.Bind(f.HaltMusic, "Mix_HaltMusic") && lib.Bind(f.Pause, "Mix_Pause") &&
           lib.Bind(f.Resume, "Mix_Resume") && lib.Bind(f.PauseMusic, "Mix_PauseMusic") &&
           lib.Bind(f.ResumeMusic, "Mix_ResumeMusic") && lib.Bind(f.Volume, "Mix_Volume") &&
           lib.Bind(f.VolumeMusic, "Mix_VolumeMusic") && lib.Bind(f.Playing, "Mix_Playing");
}

// Never destroyed: what it loaded may still be called while statics go.
LazyLibrary<MixerFunctions>& Library() {
    static auto* library = new LazyLibrary<MixerFunctions>(MixerOutputLibrary::kDefaultFile, BindAll, "audio plays silently");
    return *library;
}

}  // namespace

const MixerFunctions* MixerOutputLibrary::Get() { return Library().Get(); }

void MixerOutputLibrary::UseFile(const std::string& file) { Library().UseFile(file); }

}  // namespace engine
