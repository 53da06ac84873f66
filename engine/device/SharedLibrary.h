#pragma once
#include "engine/log/Log.h"

#include <mutex>
#include <string>

namespace engine {

// A shared library opened while the game runs rather than by the loader at
// start, for parts only some runs use (the mixer, the secret service): a run
// that never needs them never maps them and what they pull in.
class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary() { Close(); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // False, with the loader's reason in error(), when the file cannot be loaded.
    bool Open(const std::string& file);
    void Close();
    bool isOpen() const { return handle_ != nullptr; }
    const std::string& file() const { return file_; }
    const std::string& error() const { return error_; }

    // Points fn at the library's function `name`, typed by the caller's
    // declaration (decltype(&Fn)). False, naming it in error(), when missing.
    template <class Fn>
    bool Bind(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(Find(name));
        return fn != nullptr;
    }

private:
    void* Find(const char* name);

    void* handle_ = nullptr;
    std::string file_;
    std::string error_;
};

// A library loaded on first use, with the table of functions the caller binds
// from it. Tried once: a library missing at the first use stays missing, and
// says so in one warning line.
template <class Functions>
class LazyLibrary {
public:
    using BindAll = bool (*)(SharedLibrary&, Functions&);

    // `consequence` ends the warning: what the run does without the library.
    LazyLibrary(std::string file, BindAll bind, std::string consequence)
        : file_(std::move(file)), bind_(bind), consequence_(std::move(consequence)) {}

    // The functions, or null when the library cannot be loaded or lacks one.
    const Functions* Get() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!tried_) {
            tried_ = true;
            ok_ = library_.Open(file_) && bind_(library_, fns_);
            if (!ok_) {
                Log::Warning("cannot use " + file_ + " (" + library_.error() + "): " + consequence_);
                Forget();
            }
        }
        return ok_ ? &fns_ : nullptr;
    }

    // Loads `file` at the next Get() instead; what was loaded is closed.
    // The file already loaded stays as it is.
    void UseFile(std::string file) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ok_ && file == file_) return;
        Forget();
        file_ = std::move(file);
        tried_ = ok_ = false;
    }

private:
    void Forget() {
        library_.Close();
        fns_ = {};
    }

    std::string file_;
    BindAll bind_;
    std::string consequence_;
    SharedLibrary library_;
    Functions fns_;
    bool tried_ = false, ok_ = false;
    std::mutex mutex_;  // first uses may come from more than one thread
};

}  // namespace engine
