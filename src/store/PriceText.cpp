/*
 * Formats with std::to_chars, so the decimal point ignores the locale.
 */
#include "store/PriceText.h"

#include <charconv>

std::string PriceText(float price) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, price);
    return "$" + std::string(buf, res.ptr);
}
