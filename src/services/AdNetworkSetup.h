#pragma once
#include <string>
#include <vector>

// Sets the desktop advert network up for the run: AdNetwork.json (the user's
// copy in the config folder when present, else the shipped one), then the
// command line's `--ads KEY=VALUE` values.
struct AdNetworkSetup {
    static inline std::vector<std::string> commandLine;
    // Throws engine::AssetError naming the file or the bad value.
    static void Load();
};
