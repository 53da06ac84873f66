#pragma once
#include <string>

namespace engine {

// Where the game keeps its files: profile and downloads (data), settings
// (config) and logs (state), after the XDG base directories, or all in one
// folder given on the command line. An XDG variable that is unset, empty
// or not an absolute path is ignored, as the XDG rules say; the fallback is
// under $HOME, which must then be an absolute path. There is no shared
// fallback. Folders are made on first use, readable by this user alone.
class Paths {
public:
    // "" goes back to the XDG folders.
    static void UseSingleFolder(const std::string& dir);
    static const std::string& SingleFolder();
    // False, with a message for the player, when a folder cannot be named
    // (no usable HOME for an XDG folder that needs it).
    static bool Usable(std::string& error);
    // These throw std::runtime_error when Usable() would say false.
    static std::string DataDir();
    static std::string ConfigDir();
    static std::string StateDir();
};

}  // namespace engine
