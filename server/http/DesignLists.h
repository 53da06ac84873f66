#pragma once
#include <optional>
#include <stdexcept>
#include <string>

// A posted level list or layout that may not be saved; the message is the
// reason the editor shows.
class DesignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The level lists the editor saves: the save path of each list and the file
// of the design checkout it replaces, and what a list must hold.
class DesignLists {
public:
    // The checkout-relative file of a save path ("/save_supply_area_girl"); nothing for any other path.
    static std::optional<std::string> FileOf(const std::string& savePath);
    static const char* const kLayoutSavePath;  // "/save_layout"

    // A JSON array of level entries: each an object with a unique positive
    // integer `id` and `lineHints`, lines of exactly two points with finite
    // `x` and `y`. Returns the list in the shipped file's layout (two-space
    // indent, a line's points on one line); throws DesignError with the reason.
    static std::string CheckedList(const std::string& content);

    // A level id as the form sends it: decimal digits only, 1 to 9999.
    static int CheckedLevelId(const std::string& text);
    // The layout's file in the checkout, "assets/Vorpane/Prefabs/Levels/Level 07.json".
    static std::string LayoutFile(int levelId);
    // The layout checked as the game loads it; throws DesignError with the reason.
    static void CheckLayout(const std::string& content, int levelId);
};
