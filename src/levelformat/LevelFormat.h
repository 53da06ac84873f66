#pragma once
#include "levelformat/LevelLayout.h"

#include <stdexcept>
#include <string>
#include <vector>

// A layout that cannot be read or does not hold a playable board; the message
// names where (file and object path) and what is wrong.
class LevelFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The level layout format (docs/level-format.md): where a level's layout
// lives, layout JSON to plain data and back, and what makes a layout playable.
class LevelFormat {
public:
    static std::string LayoutName(int levelId);  // "Level 07"
    static std::string LayoutPath(int levelId);  // the resource path, "Vorpane/Prefabs/Levels/Level 07" for this game
    // The shipped layout's text; LevelFormatError when there is none. `fileOut` gets the file read.
    static std::string ReadLayoutText(int levelId, std::string* fileOut = nullptr);

    // Layout JSON to data. Throws LevelFormatError on text that is not a layout:
    // bad JSON, an unknown object or component, a missing or malformed value,
    // a number beyond the board's reach, a scale of 0. Does not judge the board.
    static LevelLayout Parse(const std::string& text, const std::string& source);
    // Data to layout JSON, the shipped files' shape; `name` is the root's.
    static std::string ToJson(const LevelLayout& layout, const std::string& name);

    // Why an outline is not a simple counter-clockwise polygon ("crosses itself
    // (edges 1 and 3)", "runs clockwise" ...), or "" when it is one.
    static std::string OutlineFault(const std::vector<glm::vec2>& outline);
    // The outline's area, positive when it runs counter-clockwise.
    static double SignedArea(const std::vector<glm::vec2>& outline);
    // Why the board is not playable, one line per fault; empty when it is.
    static std::vector<std::string> Faults(const LevelLayout& layout);
    // Throws LevelFormatError naming `source` and every fault.
    static void Validate(const LevelLayout& layout, const std::string& source);
    // Parse, then Validate.
    static LevelLayout Load(const std::string& text, const std::string& source);
};
