/*
 * Turns long integers, given as text, into short strings with a unit. NormaliseInteger cleans the
 * text, ScaledDecimal scales its first four or five digits, and GetUnitName supplies the letters
 * for the powers of a thousand split off. Working on text allows numbers beyond 64 bits; digits
 * after those first ones are dropped, not rounded.
 */
#include "core/UnitHelper.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

int64_t Pow10(int e) {
    int64_t p = 1;
    while (e-- > 0) p *= 10;
    return p;
}

// m x 10^e written in the shortest form, rounded to two decimals with halves
// going to the even neighbour. Exact: the digits come from text, not from a float.
std::string ScaledDecimal(int64_t m, int e) {
    if (e >= 0) return std::to_string(m * Pow10(e));
    int decimals = -e;
    int64_t hundredths = m;
    if (decimals > 2) {
        int64_t div = Pow10(decimals - 2);
        hundredths = m / div;
        int64_t rest = m % div, half = div / 2;
        // 12345 x 10^-3 gives 1234 with a rest of 5, exactly half, and stays 12.34; 12355 gives an
        // odd 1235 and goes up to 12.36. The parity test needs m not to be negative, which the
        // caller ensures by stripping the sign.
        if (rest > half || (rest == half && hundredths % 2 == 1)) ++hundredths;
    } else {
        hundredths = m * Pow10(2 - decimals);
    }
    std::string out = std::to_string(hundredths / 100);
    int64_t frac = hundredths % 100;
    if (frac == 0) return out;
    if (frac % 10 == 0) return out + "." + std::to_string(frac / 10);
    // A single digit needs its zero back: 1205 hundredths is 12.05, while 1250 became 12.5 above.
    return out + "." + (frac < 10 ? "0" : "") + std::to_string(frac);
}

}  // namespace

std::string UnitHelper::NormaliseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return {};
    size_t first = text.find_first_not_of('0');
    std::string digits = first == std::string_view::npos ? "0" : std::string(text.substr(first));
    // "-007" becomes "-7", and "-0" becomes "0".
    return (negative && digits != "0" ? "-" : "") + digits;
}

std::string UnitHelper::InsertCommas(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 3);
    for (size_t p = 0; p < text.size(); ++p) {
        // Equal word classes on both sides mean no word boundary, so in "-123456" no comma lands
        // right after the sign.
        if (p > 0 && IsWordChar(text[p - 1]) == IsWordChar(text[p])) {
            size_t run = 0;
            while (p + run < text.size() && IsDigit(text[p + run])) ++run;
            if (run > 0 && run % 3 == 0) out.push_back(',');
        }
        out.push_back(text[p]);
    }
    return out;
}

std::string UnitHelper::GetUnitName(int unitIndex) {
    if (unitIndex < 0) return {};
    if (unitIndex < static_cast<int>(UNIT_NAME.size())) return UNIT_NAME[unitIndex];
    // Bijective base 26 of (index - 5 + 1 + 26): 5 -> "AA", 30 -> "AZ", 31 -> "BA".
    int64_t q = static_cast<int64_t>(unitIndex) - 5 + 1 + 26;
    std::string letters;
    while (q > 0) {
        int64_t r = q % 26;
        // There is no zero digit: a remainder of 0 is written as Z and one is borrowed from the
        // next place. Index 30 gives 52, so Z, then 51 / 26 = 1, so A: "AZ".
        if (r == 0) {
            r = 26;
            q -= 1;
        }
        letters.push_back(static_cast<char>('A' + r - 1));
        q /= 26;
    }
    std::reverse(letters.begin(), letters.end());
    return letters;
}

std::string UnitHelper::GetExponentialNum(std::string_view decimal, bool shortStr) {
    std::string t = NormaliseInteger(decimal);
    if (t.empty()) return std::string(decimal);
    std::string sign;
    if (t[0] == '-') {
        sign = "-";
        t.erase(0, 1);
    }
    int n = static_cast<int>(t.size());
    int take = std::min(n, shortStr ? 5 : 4);
    int64_t m = std::stoll(t.substr(0, take));
    // x = m / 10^(take-1); short: v = x, k = n-1; long: v = x * 1000, k = n-4.
    int k = shortStr ? n - 1 : n - 4;
    // For "12345678" in long form m = 1234, k = 4 and e = 3 + 1 - 3 = 1, so v is 12340 and the
    // result "12,340K". For "1234567" in short form m = 12345, k = 6 and e = -4, giving "1.23M".
    int e = (shortStr ? 0 : 3) + k % 3 - (take - 1);
    std::string v = ScaledDecimal(m, e);
    if (!shortStr) v = InsertCommas(v);
    return sign + v + GetUnitName(k / 3);
}

std::string UnitHelper::GetExponentialNum(int64_t num, bool shortStr) {
    return GetExponentialNum(std::to_string(num), shortStr);
}
