/*
 * Turns raw table fields into what can be drawn: colour text into vectors, reward kinds into atlas
 * and frame names, and number lists into scales. The name methods use only data the record holds,
 * and the sprite methods pass those names on to Utils. Skin colours are parsed on first request
 * and cached in the record.
 */
#include "progression/ConfigRecords.h"

#include "core/Utils.h"

#include <sstream>

namespace {

// "r#g#b", each 0..255; alpha is always 1. Malformed parts read as 255.
glm::vec4 ParseColour(const std::string& text) {
    // Starting from opaque white makes missing parts read as 1: "61#43" gives about (0.24, 0.17,
    // 1, 1), and empty text gives white.
    glm::vec4 c(1.f);
    std::stringstream ss(text);
    std::string part;
    for (int i = 0; i < 3 && std::getline(ss, part, '#'); ++i) {
        // std::stoi throws when a part has no leading number or does not fit an int, so the empty
        // middle part of "61##99" makes green 1 while red and blue are still read.
        try {
            c[i] = std::stoi(part) / 255.f;
        } catch (...) {
            c[i] = 1.f;
        }
    }
    return c;
}

bool IsBall(ItemType t) { return static_cast<int>(t) >= 30 && static_cast<int>(t) <= 34; }

}  // namespace

glm::vec4 SkinConfig::GetColor() {
    // Set `color` before the first call; once the flag is up, later changes to the text are not
    // seen.
    if (!colorParsed_) {
        parsedColor_ = ParseColour(color);
        colorParsed_ = true;
    }
    return parsedColor_;
}

glm::vec4 SkinConfig::GetTailColor() {
    if (!tailParsed_) {
        parsedTail_ = ParseColour(tailColor);
        tailParsed_ = true;
    }
    return parsedTail_;
}

std::string DailyBonusConfig::GetImage() const {
    if (type == ItemType::SKIN) return "skin_" + std::to_string(extra);
    if (type == ItemType::EGG_SKIN) return "toilet_" + std::to_string(extra);
    return image;
}

std::string DailyBonusConfig::GetAtlas() const {
    if (type == ItemType::SKIN || type == ItemType::EGG_SKIN || type == ItemType::WALL_SKIN) return "SkinsUI";
    if (IsBall(type)) return "SquareUI";
    return "UI";
}

// The values follow ItemConfig's field order. Count and extra are both int, image and atlas both
// strings, so reordering those fields would still compile and swap them silently.
ItemConfig DailyBonusConfig::CreateItemCfg() const { return {type, count, GetImage(), extra, GetAtlas()}; }

std::pair<std::string, std::string> BoxConfig::GetSpriteName() const {
    switch (type) {
        case ItemType::DIAMOND: return {"UI", "carrot"};
        // Without a skin the frame stays empty, which GetSprite turns into null before any atlas
        // lookup.
        case ItemType::SKIN: return {"SkinsUI", skinConfig ? "skin_" + std::to_string(skinConfig->id) : ""};
        case ItemType::EGG_SKIN: return {"SkinsUI", skinConfig ? "toilet_" + std::to_string(skinConfig->id) : ""};
        case ItemType::HINT: return {"UI", "hint"};
        default: return {"", ""};
    }
}

const engine::Sprite* BoxConfig::GetSprite() const {
    auto [atlas, frame] = GetSpriteName();
    return frame.empty() ? nullptr : Utils::GetSpriteFrame(atlas, frame);
}

const engine::Sprite* ItemConfig::GetSprite() const { return Utils::GetSpriteFrame(atlas, image); }

const engine::Sprite* PropConfig::GetSprite() const { return Utils::GetSpriteFrame("UI", image); }

namespace {
// Numbers after the second are ignored, and a shorter list means no scaling: {0.5} gives (1, 1),
// {0.5, 0.8} gives (0.5, 0.8).
glm::vec2 Pair(const std::vector<float>& v) { return v.size() >= 2 ? glm::vec2(v[0], v[1]) : glm::vec2(1.f, 1.f); }
}  // namespace

glm::vec2 ElementConfig::GetStartScale() const { return Pair(startScale); }
glm::vec2 ElementConfig::GetListScale() const { return Pair(listScale); }
