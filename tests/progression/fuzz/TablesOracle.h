#pragma once
#include <string>
#include <string_view>

// What must hold for any text in place of one configuration table (the
// first byte picks which, the rest is its text; the others are the shipped
// ones): loading either works, and the lookups then answer, or stops with an
// AssetError that begins with the file's name. Returns what failed, or "".
std::string CheckTableText(std::string_view input);
