#pragma once
#include "LevelDesigner.h"

#include <string>

// Writes designed levels: a layout per level (through LevelFormat) and its
// entry in the level table (docs/level-format.md).
class LevelWriter {
public:
    static std::string LayoutJson(int id, const DesignedLevel& level);
    // Replaces (or adds) the level's entry in the table text, keeping the others.
    static void UpdateTable(const std::string& tableFile, const std::vector<std::pair<int, const DesignedLevel*>>& levels);
};
