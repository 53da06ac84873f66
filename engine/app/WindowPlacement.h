#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where the window was when the game last closed: its windowed rectangle and
// whether it was fullscreen, kept as a small JSON file in the config folder.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;

    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Null when the file is missing or does not hold a placement.
    static std::optional<WindowPlacement> Read(const std::string& file);
    // Written whole to a temporary file and renamed, so a crash keeps the old one.
    bool Write(const std::string& file) const;

    // The placement made to fit the displays now attached: a size no larger
    // than the display holding the window's centre (the first when none does),
    // moved onto it when it would hang off.
    WindowPlacement FittedTo(const std::vector<Area>& displays) const;
};

}  // namespace engine
