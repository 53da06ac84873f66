#pragma once
#include <string>
#include <string_view>

// What must hold for any stored profile text, JSON or not: reading never
// throws; a text that is no profile says why; a readable one writes back to
// a text that reads whole and the same, and writes the same again; the token
// never comes back out of a write; scrubbing the token changes nothing else.
// Returns what failed, or "" when all holds. The fuzzer and the unit tests
// both run it.
std::string CheckStoredProfileText(std::string_view text);
