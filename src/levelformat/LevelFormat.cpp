/*
 * Finds a shipped layout's text by level id and turns it into checked data. Load runs Parse first
 * and Validate second, so a returned layout has no faults, and problems reach the caller as
 * LevelFormatError.
 */
#include "levelformat/LevelFormat.h"

#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "progression/AppConstant.h"

// Pads single digits only: 7 gives "Level 07", 12 gives "Level 12".
std::string LevelFormat::LayoutName(int id) { return "Level " + std::string(id >= 0 && id <= 9 ? "0" : "") + std::to_string(id); }

std::string LevelFormat::LayoutPath(int id) { return AppConstant::GamePrefix + "Prefabs/Levels/" + LayoutName(id); }

std::string LevelFormat::ReadLayoutText(int id, std::string* fileOut) {
    try {
        return engine::Resources::LoadText(LayoutPath(id), fileOut);
    } catch (const engine::AssetError& e) {
        // Callers need to catch only one type for a missing layout.
        throw LevelFormatError(e.what());
    }
}

void LevelFormat::Validate(const LevelLayout& layout, const std::string& source) {
    auto faults = Faults(layout);
    if (faults.empty()) return;
    std::string all;
    for (auto& f : faults) all += (all.empty() ? "" : "; ") + f;
    throw LevelFormatError(source + ": " + all);
}

LevelLayout LevelFormat::Load(const std::string& text, const std::string& source) {
    LevelLayout layout = Parse(text, source);
    Validate(layout, source);
    return layout;
}
