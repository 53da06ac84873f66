/*
 * Works out the folder for each kind of file and creates it on request. Resolve only builds the
 * name, from the single folder, the XDG variable or HOME in that order; Folder adds the throwing
 * and the creation. Usable runs the same Resolve without touching the disk, so its answer matches
 * what the folder getters do under the same environment.
 */
#include "engine/device/Paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace engine {
namespace fs = std::filesystem;
namespace {

// Shared by all the functions here; empty means the XDG folders are in use.
std::string& Single() {
    static std::string dir;
    return dir;
}

struct Base {
    const char* var;
    const char* underHome;
};
constexpr Base kData{"XDG_DATA_HOME", ".local/share"};
constexpr Base kConfig{"XDG_CONFIG_HOME", ".config"};
constexpr Base kState{"XDG_STATE_HOME", ".local/state"};

bool Absolute(const char* v) { return v && v[0] == '/'; }

// The game's folder under one base, or "" with `error` saying why there is none.
std::string Resolve(const Base& b, std::string& error) {
    // Returned as given, with no game subfolder added, so data, settings and logs share it.
    if (!Single().empty()) return Single();
    if (const char* v = std::getenv(b.var); Absolute(v)) return std::string(v) + "/vorpane";
    const char* home = std::getenv("HOME");
    if (Absolute(home)) return std::string(home) + "/" + b.underHome + "/vorpane";
    error = std::string("no usable home folder: HOME is ") + (home && *home ? "not an absolute path" : "not set") +
            " and " + b.var + " does not name an absolute folder; set HOME or start with --data-dir DIR";
    return "";
}

// Makes the missing folders of `dir` one by one, each for this user alone.
void Ensure(const std::string& dir) {
    fs::path path;
    // For "/home/a/.config" this tries "/", "/home", "/home/a" and then the whole path. Folders
    // already there answer EEXIST and keep their mode.
    for (const auto& part : fs::path(dir)) {
        path /= part;
        if (::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) return;  // opening a file there says why
    }
}

std::string Folder(const Base& b) {
    std::string error;
    std::string dir = Resolve(b, error);
    if (dir.empty()) throw std::runtime_error(error);
    Ensure(dir);
    return dir;
}

}  // namespace

void Paths::UseSingleFolder(const std::string& dir) {
    // Made absolute now, so a later change of working directory does not move it.
    Single() = dir.empty() ? std::string() : fs::absolute(dir).string();
}

const std::string& Paths::SingleFolder() { return Single(); }

bool Paths::Usable(std::string& error) {
    for (const Base* b : {&kData, &kConfig, &kState})
        if (Resolve(*b, error).empty()) return false;
    return true;
}

std::string Paths::DataDir() { return Folder(kData); }
std::string Paths::ConfigDir() { return Folder(kConfig); }
std::string Paths::StateDir() { return Folder(kState); }

}  // namespace engine
