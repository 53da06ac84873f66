/*
 * Pins the exact text and numbers given by the formatting, clock, digest and frame-rate helpers,
 * mostly through tables of input and expected output walked in one loop. A table row's input is
 * streamed into the failure message, so a failing row can be told from its neighbours. The tests
 * share no fixture; the one that changes process-wide state, the engine clock, resets it before it
 * ends.
 */
#include "core/UnitHelper.h"
#include "core/Utils.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UtilsFormatTest, FormatTimeAndTwoDigits) {
    struct Case {
        int64_t sec;
        bool shortF;
        const char* want;
    };
    // The short form drops the seconds once there are hours: 3661 s reads "01:01" as hours and
    // minutes, the same text that 61 s gives as minutes and seconds. From one day up the flag
    // changes nothing: 90061 = 86400 + 3661 reads "1day 01:01:01" both ways. Negative time reads
    // as zero.
    const std::vector<Case> cases = {
        {59, false, "00:59"},      {61, false, "01:01"},         {3661, false, "01:01:01"},
        {3661, true, "01:01"},     {0, false, "00:00"},          {-30, true, "00:00"},
        {600, false, "10:00"},     {3600, false, "01:00:00"},    {86399, false, "23:59:59"},
        {86399, true, "23:59"},    {90061, false, "1day 01:01:01"}, {90061, true, "1day 01:01:01"},
        {3 * 86400 + 5, false, "3day 00:00:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::GetFormatTime(c.sec, c.shortF), c.want) << c.sec << " " << c.shortF;

    // Padding applies to 0 to 9: a longer number keeps its digits, and -3 is not padded.
    for (auto [n, want] : std::vector<std::pair<int64_t, const char*>>{
             {7, "07"}, {0, "00"}, {9, "09"}, {10, "10"}, {123, "123"}, {-3, "-3"}})
        EXPECT_EQ(Utils::GetTwoDigit(n), want) << n;
}

TEST(UtilsFormatTest, CommaNumbersAndUnits) {
    struct Case {
        int64_t num;
        bool shortStr;
        const char* want;
    };
    // The long form keeps up to six digits, then cuts groups of three: 12345678 becomes 12345
    // thousands, of which 1234 stay and the rest turns to 0, so 12,340K. A negative number gets
    // commas but no unit. The short form starts using units at 10000 and drops trailing zeros, as
    // in 12.3T.
    const std::vector<Case> cases = {
        {0, false, "0"},
        {123, false, "123"},
        {1234, false, "1,234"},
        {999999, false, "999,999"},
        {1000000, false, "1,000K"},
        {1234567, false, "1,234K"},
        {12345678, false, "12,340K"},  // only four digits are kept
        {123456789, false, "123,400K"},
        {1234567890, false, "1,234M"},
        {-1234567, false, "-1,234,567"},
        {9999, true, "9,999"},
        {10000, true, "10K"},
        {12340, true, "12.34K"},
        {123456, true, "123.45K"},
        {1234567, true, "1.23M"},   // 1.2345 rounds down
        {1235000, true, "1.24M"},   // exact half, odd neighbour below: up
        {1225000, true, "1.22M"},   // exact half, even neighbour below: stays
        {1225100, true, "1.23M"},   // just above half
        {1000000000000, true, "1T"},
        {12300000000000, true, "12.3T"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::GetCommaNum(c.num, c.shortStr), c.want) << c.num << " " << c.shortStr;

    // Beyond 64 bits the decimal text is used; units run past "T".
    EXPECT_EQ(Utils::GetCommaNum("123456789012345678901234567890", false), "123,400AD");
    // Fifteen zeros are five groups of three, and unit 5 is AA. The thirty-digit number above
    // loses eight groups, which lands on unit 8, AD.
    EXPECT_EQ(Utils::GetCommaNum("1000000000000000", true), "1AA");
    EXPECT_EQ(Utils::GetCommaNum("not a number", false), "not a number");
}

TEST(UtilsFormatTest, UnitNames) {
    // Letter pairs start at index 5, and 26 * 26 = 676 of them fill 5 to 680, so 681 is the first
    // name with three letters. A negative index gives no name.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, ""}, {1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}, {5, "AA"}, {6, "AB"},
        {30, "AZ"}, {31, "BA"}, {680, "ZZ"}, {681, "AAA"}, {-1, ""},
    };
    for (auto [index, want] : cases) EXPECT_EQ(UnitHelper::GetUnitName(index), want) << index;
}

TEST(UtilsFormatTest, CommasFollowTheDigitGroupsOfTheWholeText) {
    // The sign is not counted as a digit, so "-123" gets no comma after the minus, and the digits
    // after the point are left alone.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"1234567", "1,234,567"}, {"123", "123"}, {"-1234", "-1,234"}, {"-123", "-123"},
        {"12345.5", "12,345.5"},  {"", ""},
    };
    for (auto [in, want] : cases) EXPECT_EQ(UnitHelper::InsertCommas(in), want) << in;
}

TEST(UtilsFormatTest, DayOfATimestampIsTakenInSinglePrecision) {
    // Near 86400000 floats lie 8 apart, so 86399991 goes to 86399992 and 86399999 to 86400000. At
    // present-day values they lie 131072 ms apart: the last millisecond before midnight lands past
    // it, while the minute before falls back.
    const std::vector<std::pair<int64_t, int>> cases = {
        {0, 0},
        {86399991, 0},
        {86399999, 1},  // rounds up to the day's end as a float
        {86400000, 1},
        {172800000, 2},
        {1710719940000, 19799},  // one minute before a present-day midnight
        {1710719999999, 19800},  // a millisecond before it: already the next day
    };
    for (auto [ts, day] : cases) EXPECT_EQ(Utils::GetDayByTs(ts), day) << ts;
}

TEST(UtilsFormatTest, MillisecondsSinceTheStartOfTime) {
    using namespace std::chrono;
    EXPECT_EQ(Utils::GetTotalMillionSeconds(Utils::startTime), 0);
    EXPECT_EQ(Utils::GetTotalMillionSeconds(Utils::startTime + days{1} + microseconds{1500}), 86400001);
    // -1.5 ms is cut towards zero; rounding down would give -2.
    EXPECT_EQ(Utils::GetTotalMillionSeconds(Utils::startTime - microseconds{1500}), -1);  // fraction dropped

    engine::Clock::SetFixed(1710720000000);
    engine::Clock::Advance(2500);
    EXPECT_EQ(Utils::GetCurrentTime(), 1710720002500);
    // The fixed time would otherwise stay for tests run later in the same process. The check above
    // is an EXPECT, so a failure still gets here.
    engine::Clock::Reset();
}

TEST(UtilsFormatTest, DigestsOfUtf8Text) {
    struct Case {
        const char* text;
        const char* sha1;
        const char* md5;
    };
    // The last text is spelled as UTF-8 bytes, so its digests do not hang on the source encoding.
    // A hex escape runs on as long as hex digits follow, so the letter after one must not be a to
    // f.
    const std::vector<Case> cases = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12",
         "9e107d9d372bb6826bd81d3542a419d6"},
        {"h\xc3\xa9llo w\xc3\xb6rld \xe2\x9c\x93", "a5e7f35caea50aa6f3bc37d2f24a540fc0b3cb32",
         "aa0c8a307a4488bfe0cb56530da19bc3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::GetSha1Signature(c.text), c.sha1) << c.text;
        EXPECT_EQ(Utils::MD5Hash(c.text), c.md5) << c.text;
    }
}

TEST(UtilsFormatTest, FpsReadout) {
    EXPECT_EQ(FPS::Text(59.944f), "FPS:59.94");
    EXPECT_EQ(FPS::Colour(50.5f), glm::vec4(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(FPS::Colour(50.f).r, 1.f);  // 50 is not above 50: yellow
    EXPECT_EQ(FPS::Colour(50.f).g, 0.92f);
    // 40 is already red, so yellow lies above it.
    EXPECT_EQ(FPS::Colour(40.f), glm::vec4(1.f, 0.f, 0.f, 1.f));
}

}  // namespace
