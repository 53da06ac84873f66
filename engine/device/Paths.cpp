#include "engine/device/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

std::string& Single() {
    static std::string dir;
    return dir;
}

std::string Xdg(const char* var, const char* fallback) {
    if (!Single().empty()) return Single();
    std::string base;
    if (const char* v = std::getenv(var); v && *v) base = v;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/" + fallback;
    else base = std::filesystem::temp_directory_path().string();
    return base + "/vorpane";
}

std::string Ensure(std::string dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace

void Paths::UseSingleFolder(const std::string& dir) { Single() = std::filesystem::absolute(dir).string(); }
std::string Paths::DataDir() { return Ensure(Xdg("XDG_DATA_HOME", ".local/share")); }
std::string Paths::ConfigDir() { return Ensure(Xdg("XDG_CONFIG_HOME", ".config")); }
std::string Paths::StateDir() { return Ensure(Xdg("XDG_STATE_HOME", ".local/state")); }

}  // namespace engine
