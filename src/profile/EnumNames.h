#pragma once
#include "profile/ABTestType.h"
#include "profile/ItemType.h"
#include "progression/ConfigTypes.h"
#include "progression/LevelListType.h"

#include <optional>
#include <string>
#include <string_view>

// Names of the enumerations that key the profile's maps, as the stored text
// writes them. Reading accepts a name or the decimal value of a known
// enumerator; anything else is no key.
namespace enum_names {

const char* Name(ItemType t);       // null for a value with no enumerator
const char* Name(VIPType t);
const char* Name(LevelListType t);
const char* Name(ABTestType t);

std::optional<ItemType> ParseItemType(std::string_view key);
std::optional<VIPType> ParseVIPType(std::string_view key);
std::optional<LevelListType> ParseLevelListType(std::string_view key);

// A decimal int32 as written by the profile: optional '-', digits, nothing else.
std::optional<int> ParseInt32(std::string_view text);

}  // namespace enum_names
