#pragma once
#include <string>
#include <utility>
#include <vector>

// The inputs a fuzz target starts from and every one it ever tripped over:
// tests/<area>/fuzz/<target>-seeds/ and <target>-findings/, as (file, text).
// Unit tests run each target's oracle over them, so a fixed finding stays fixed.
std::vector<std::pair<std::string, std::string>> FuzzInputs(const std::string& area, const std::string& target);
