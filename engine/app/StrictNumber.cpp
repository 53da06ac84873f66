/*
 * Turns a word into a number with std::from_chars, accepting it only when parsing ends exactly at
 * the word's end; failures of any kind come back as nullopt.
 */
#include "engine/app/StrictNumber.h"

#include <charconv>
#include <cmath>

namespace engine {

std::optional<double> StrictNumber::Decimal(std::string_view word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    // from_chars takes no leading '+', reads no locale and reports overflow.
    auto [ptr, ec] = std::from_chars(word.data(), end, value, std::chars_format::general);
    // from_chars itself accepts "inf" and "nan", so finiteness needs its own test.
    if (word.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> StrictNumber::Decimal(std::string_view word, double min, double max) {
    auto value = Decimal(word);
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

std::optional<long long> StrictNumber::Whole(std::string_view word, long long min, long long max) {
    long long value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // For "5.0" the parse succeeds with 5 but stops at the dot, so ptr differs from end and the
    // word is refused.
    if (word.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace engine
