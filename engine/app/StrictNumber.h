#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Numbers as scripts and the command line write them: the number is the whole
// word (no sign of junk after it, no spaces), finite, and in the range asked.
class StrictNumber {
public:
    // A decimal such as 0.5, -3, 1e-3; nothing for "5x", "nan", "1e400".
    static std::optional<double> Decimal(std::string_view word);
    static std::optional<double> Decimal(std::string_view word, double min, double max);
    // A whole number in [min, max]; nothing for "5x", "5.0", "+", "99999999999999999999".
    static std::optional<long long> Whole(std::string_view word, long long min, long long max);
};

}  // namespace engine
