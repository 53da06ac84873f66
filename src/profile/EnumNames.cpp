/*
 * Turns enum values into names and text back into values, with one table for an enum serving both
 * directions. The public functions for an enum just pick its table; NameIn and ParseIn search it
 * from top to bottom. A value absent from its table has no name and cannot be parsed, so a new
 * enumerator needs an entry here too. Text may also hold a number, which ParseInt32 reads.
 */
#include "profile/EnumNames.h"

#include <charconv>
#include <utility>

namespace enum_names {
namespace {

template <class E>
using Table = std::pair<E, const char*>;

// These strings are matched exactly when read back, so after changing one, text with the old name
// no longer parses.
constexpr Table<ItemType> kItemTypes[] = {
    {ItemType::NONE, "NONE"}, {ItemType::DIAMOND, "DIAMOND"}, {ItemType::SKIN, "SKIN"},
    {ItemType::EGG_SKIN, "EGG_SKIN"}, {ItemType::WALL_SKIN, "WALL_SKIN"}, {ItemType::BOX, "BOX"},
    {ItemType::ENERGY, "ENERGY"}, {ItemType::COINS, "COINS"}, {ItemType::UNLIMITED_ENERGY, "UNLIMITED_ENERGY"},
    {ItemType::FORKLIFT, "FORKLIFT"}, {ItemType::UNCLEAR, "UNCLEAR"}, {ItemType::SHOCKWAVE, "SHOCKWAVE"},
    {ItemType::HAMMER, "HAMMER"}, {ItemType::STEELPLATE, "STEELPLATE"}, {ItemType::GIFTBOX, "GIFTBOX"},
    {ItemType::GOLD_AIM, "GOLD_AIM"}, {ItemType::HINT, "HINT"}, {ItemType::REMEMBER, "REMEMBER"},
    {ItemType::MAGNET, "MAGNET"}, {ItemType::SHIELD, "SHIELD"}, {ItemType::FIRE_BALL, "FIRE_BALL"},
    {ItemType::ICE_BALL, "ICE_BALL"}, {ItemType::THUNDER_BALL, "THUNDER_BALL"},
    {ItemType::GHOST_BALL, "GHOST_BALL"}, {ItemType::WAVE_BALL, "WAVE_BALL"}, {ItemType::STEP_BACK, "STEP_BACK"},
};

constexpr Table<VIPType> kVIPTypes[] = {
    {VIPType::Diamonds, "Diamonds"},   {VIPType::RandomItem, "RandomItem"},   {VIPType::RemoveAds, "RemoveAds"},
    {VIPType::GoldAim, "GoldAim"},     {VIPType::DoubleWin, "DoubleWin"},     {VIPType::AvatarFrame, "AvatarFrame"},
    {VIPType::Extra5Ball, "Extra5Ball"},
};

constexpr Table<LevelListType> kLevelListTypes[] = {
    {LevelListType::Normal, "Normal"}, {LevelListType::Girl, "Girl"},       {LevelListType::Stone, "Stone"},
    {LevelListType::Water, "Water"},   {LevelListType::Wasp, "Wasp"},       {LevelListType::Hidding, "Hidding"},
    {LevelListType::Bat, "Bat"},
};

constexpr Table<ABTestType> kABTestTypes[] = {
    {ABTestType::Level, "Level"}, {ABTestType::ManRange, "ManRange"}, {ABTestType::PurchaseSkin2, "PurchaseSkin2"}};

// A null result means the value is not listed, for example after a cast from an unknown number;
// test for it before making a string of it.
template <class E, size_t N>
const char* NameIn(const Table<E> (&table)[N], E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return nullptr;
}

template <class E, size_t N>
std::optional<E> ParseIn(const Table<E> (&table)[N], std::string_view key) {
    // Names are tried first and case counts: "SKIN" matches, while "skin" does not and then fails
    // as a number too.
    for (const auto& [v, name] : table)
        if (key == name) return v;
    // A number is accepted only if a listed value has it, so a successful result can always be
    // turned back into a name.
    if (auto n = ParseInt32(key))
        for (const auto& [v, name] : table)
            if (static_cast<int>(v) == *n) return v;
    return std::nullopt;
}

}  // namespace

const char* Name(ItemType t) { return NameIn(kItemTypes, t); }
const char* Name(VIPType t) { return NameIn(kVIPTypes, t); }
const char* Name(LevelListType t) { return NameIn(kLevelListTypes, t); }
const char* Name(ABTestType t) { return NameIn(kABTestTypes, t); }

std::optional<ItemType> ParseItemType(std::string_view key) { return ParseIn(kItemTypes, key); }
std::optional<VIPType> ParseVIPType(std::string_view key) { return ParseIn(kVIPTypes, key); }
std::optional<LevelListType> ParseLevelListType(std::string_view key) { return ParseIn(kLevelListTypes, key); }

std::optional<int> ParseInt32(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a '-' but no '+' or spaces; a lone "-" fails below.
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // Both tests are needed: "2147483648" overflows and sets ec, while "12a" reads 12 without an
    // error but stops before the end.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace enum_names
