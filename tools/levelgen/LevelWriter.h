#pragma once
#include "LevelDesigner.h"

#include <string>

// Writes levels in the shipped formats: a layout prefab per level and its
// entry in the level table (docs/level-format.md).
class LevelWriter {
public:
    static std::string LayoutJson(int id, const DesignedLevel& level);
    // Replaces (or adds) the level's entry in the table text, keeping the others.
    static void UpdateTable(const std::string& tableFile, const std::vector<std::pair<int, const DesignedLevel*>>& levels);
    static std::string LayoutName(int id);
};
