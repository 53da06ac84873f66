#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the game's data is, found from where the program is rather than
// from anything fixed when it was built: installed, the program lives in
// PREFIX/bin and its data in PREFIX/share/vorpane; run from a build tree, a
// file the build writes (kBuildTreeFile, in the build folder, one folder a
// line) names the generated assets and the source assets. A folder from the
// command line or VORPANE_ASSETS is read before the shipped data, so it may
// hold only the files it changes.
class AssetLocator {
public:
    static constexpr const char* kBuildTreeFile = "vorpane-assets.txt";
    static constexpr const char* kInstalledDir = "share/vorpane";

    struct Inputs {
        std::string option;                // --assets DIR
        std::string environment;           // VORPANE_ASSETS
        std::filesystem::path executable;  // the running program's file
    };
    struct Found {
        std::vector<std::string> dirs;  // searched in order, the first holding a file wins
        bool shipped = false;           // the game's own data was among them
        std::string lookedFor;          // where the shipped data was looked for (for a message)
    };

    static Found Find(const Inputs& in);
    // The running program's file, links resolved ("" when the system does not say).
    static std::filesystem::path RunningExecutable();
    // What the running program finds with VORPANE_ASSETS and no option.
    static Found ForThisProgram(const std::string& option = "");
};

}  // namespace engine
