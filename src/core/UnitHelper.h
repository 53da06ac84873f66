#pragma once
#include "core/SceneSingleton.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Very large numbers with unit letters: 1234567 -> "1,234K", 12340 -> "12.34K"
// (short form); past "T" the units run "AA", "AB", ... "AZ", "BA", ...
class UnitHelper : public SceneSingleton<UnitHelper> {
public:
    static inline const std::array<std::string, 5> UNIT_NAME = {"", "K", "M", "B", "T"};

    // `decimal` is an integer's decimal text (an optional sign, then digits),
    // for numbers beyond 64 bits.
    static std::string GetExponentialNum(std::string_view decimal, bool shortStr);
    static std::string GetExponentialNum(int64_t num, bool shortStr);
    static std::string GetUnitName(int unitIndex);

    // A comma before every group of three digits counted from the right of a
    // run of digits ("1234567" -> "1,234,567"), as the usual regular expression
    // \B(?=(\d{3})+(?!\d)) does.
    static std::string InsertCommas(std::string_view text);
    // Sign and digits without leading zeros, or empty when `text` is not an integer.
    static std::string NormaliseInteger(std::string_view text);
};
