#pragma once
#include <string>

namespace engine {

// Where the game keeps its files: profile and downloads (data), settings
// (config) and logs (state), after the XDG base directories, or all in one
// folder given on the command line. Folders are made on first use.
class Paths {
public:
    static void UseSingleFolder(const std::string& dir);
    static std::string DataDir();
    static std::string ConfigDir();
    static std::string StateDir();
};

}  // namespace engine
