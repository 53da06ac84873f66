/*
 * Wraps SDL's calls for loading a library and finding its functions, keeping the text of the last
 * failure.
 */
#include "engine/device/SharedLibrary.h"

#include <SDL.h>

namespace engine {

bool SharedLibrary::Open(const std::string& file) {
    // Functions bound from the library held before must not be called after this.
    Close();
    file_ = file;
    handle_ = SDL_LoadObject(file.c_str());
    error_ = handle_ ? "" : SDL_GetError();
    return handle_ != nullptr;
}

void SharedLibrary::Close() {
    if (handle_) SDL_UnloadObject(handle_);
    handle_ = nullptr;
}

void* SharedLibrary::Find(const char* name) {
    if (!handle_) return nullptr;
    void* fn = SDL_LoadFunction(handle_, name);
    if (!fn) error_ = std::string("no function ") + name + " in " + file_;
    return fn;
}

}  // namespace engine
