// The one reader of outside JSON text: limits, positions, member paths, and
// values that match the library's own parser.
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

struct Refusal {
    std::string text;
    engine::JsonLimits limits;
    int line, column;
    const char* reason;
    const char* path;
};

TEST(JsonReaderTest, RefusesWithThePlaceThePathAndNoContent) {
    // At most 1000 bytes and three levels, so the fourth opening bracket is the one reported:
    // column 4 in "[[[[1]]]]".
    const engine::JsonLimits tight{1000, 3};
    // Columns count from 1. A syntax error points at the character that cannot follow, so "tru}"
    // is faulted at the brace, while a number out of range is faulted where the number starts. The
    // s suffix keeps a zero byte inside the text instead of ending it there.
    const Refusal cases[] = {
        {"[[[[1]]]]", tight, 1, 4, "nested deeper than 3 levels", "[0][0][0]"},
        {"{\"a\": {\"b\": {\"c\": {}}}}", tight, 1, 19, "nested deeper than 3 levels", "a.b.c"},
        // Brackets inside strings, escaped quotes too, are not nesting.
        {"[\"\\\"[[[\", {\"k\": \"{{{\"},\n [[[0]]]]", tight, 2, 4, "nested deeper than 3 levels", "[2][0][0]"},
        {"[1, 2, 3]", {8, 64}, 0, 0, "larger than 8 bytes", ""},
        {"{\"a\": {\"b\": [1, 2, SECRET]}}", {}, 1, 20, "syntax error", "a.b[2]"},
        {"[{\"k\": 1}, {\"k\": }]", {}, 1, 18, "syntax error", "[1].k"},
        {"{\"a\": 1,\n \"b\": \"SECRET", {}, 2, 14, "syntax error", "b"},
        {"{\"a\": \"SECRET\" \"b\": 2}", {}, 1, 18, "syntax error", ""},
        {"{\"x\ny\": tru}", {}, 0, 0, "syntax error", ""},  // a raw newline in a key
        {"{\"x\\ny\": tru}", {}, 1, 13, "syntax error", "x?y"},
        {"{\"" + std::string(100, 'k') + "\": tru}", {}, 1, 109, "syntax error", ""},
        {"{\"n\": -12.5e400}", {}, 1, 7, "a number out of range", "n"},
        {"[1, 1E+999]", {}, 1, 5, "a number out of range", "[1]"},
        {"{\"a\": 1}\0{\"s\": \"SECRET\"}"s, {}, 1, 9, "syntax error", ""},
        {"[1,\0 2]"s, {}, 1, 4, "syntax error", "[1]"},
        {"", {}, 1, 1, "syntax error", ""},
        {"{\"a\": 1} {}", {}, 1, 10, "syntax error", ""},
    };
    for (const Refusal& c : cases) {
        engine::Json j;
        engine::JsonProblem p;
        ASSERT_FALSE(engine::TryParseJson(c.text, j, p, c.limits)) << c.text;
        std::string said = p.Describe("t.json");
        if (c.line) {
            EXPECT_EQ(p.line, c.line) << said;
            EXPECT_EQ(p.column, c.column) << said;
            // Searching backwards from position 0 can match only at the start, so this checks how
            // the message begins.
            EXPECT_EQ(said.rfind("t.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": invalid JSON (", 0), 0u) << said;
        }
        EXPECT_EQ(p.reason, c.reason) << said;
        if (*c.path) {
            EXPECT_EQ(p.path, c.path) << said;
        }
        // SECRET stands in for file content next to the faults; a message may name keys and places
        // but must not quote values.
        EXPECT_EQ(said.find("SECRET"), std::string::npos) << said;
        // A key with a line break in it must not split the message, which is why the path above
        // reads "x?y".
        EXPECT_EQ(said.find('\n'), std::string::npos) << said;
    }
}

TEST(JsonReaderTest, LongKeysAreShortenedInThePath) {
    engine::Json j;
    engine::JsonProblem p;
    std::string key(100, 'k');
    ASSERT_FALSE(engine::TryParseJson("{\"" + key + "\": [tru]}", j, p));
    // The first 40 characters of the key stay, then dots, then the index of the faulty element.
    EXPECT_EQ(p.path, std::string(40, 'k') + "...[0]");
}

TEST(JsonReaderTest, ReadsAtTheLimitsAndAsTheLibraryDoes) {
    // Wide objects use the key index, small ones a search; duplicates keep
    // their first place and their last value, as the library's own parser does.
    std::string wide = "{";
    // Forty members over 25 names: k0 to k14 come twice, so k3 is first 3 and then 28.
    for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string(i % 25) + "\": " + std::to_string(i) + ", ";
    // The third k3 replaces 28 with an object that repeats a key itself. Its array is the third
    // level, just at the limit used below.
    wide += "\"k3\": {\"z\": 1, \"a\": [true, null, \"s\"], \"z\": 2}, \"last\": -1.5}";
    for (const std::string& text : {wide, "{\"b\": 1, \"a\": 2, \"b\": 3}"s, "[1, {\"x\": []}]"s, "  \"\\u00e9\" "s,
                                     "18446744073709551615"s, "[-9223372036854775808, 1e308, 0.1]"s}) {
        engine::Json ours;
        engine::JsonProblem p;
        ASSERT_TRUE(engine::TryParseJson(text, ours, p, {1000, 3})) << p.Describe("t.json");
        engine::Json theirs = engine::Json::parse(text);
        EXPECT_EQ(ours, theirs) << text;
        // The dumped text also shows the order of members and the form of numbers.
        EXPECT_EQ(ours.dump(), theirs.dump()) << text;
    }
    engine::Json j;
    engine::JsonProblem p;
    // The text is exactly 9 bytes and one level deep, so both limits are inclusive; with a limit
    // of 8 bytes the same text is refused above.
    EXPECT_TRUE(engine::TryParseJson("[1, 2, 3]", j, p, {9, 1}));
}

TEST(JsonReaderTest, NumbersConvertOnlyWhenTheyFit) {
    struct Case {
        const char* text;
        bool isFloat, isInt;
    };
    // The rows sit on both sides of each edge: 2147483647 fits an int and 2147483648 does not,
    // though it still converts to float. -3.5e38 lies beyond the largest float, about 3.4e38. A
    // string or a boolean converts to neither, even when it reads like a number.
    for (auto c : {Case{"1.5", true, false}, Case{"-3", true, true}, Case{"3.4e38", true, false}, Case{"-3.5e38", false, false},
                   Case{"1e39", false, false}, Case{"2147483647", true, true}, Case{"2147483648", true, false},
                   Case{"-2147483648", true, true}, Case{"-2147483649", true, false},
                   Case{"18446744073709551615", true, false}, Case{"\"1\"", false, false}, Case{"true", false, false}}) {
        engine::Json v = engine::Json::parse(c.text);
        float f = 0;
        int i = 0;
        EXPECT_EQ(engine::JsonFloat(v, f), c.isFloat) << c.text;
        EXPECT_EQ(engine::JsonInt(v, i), c.isInt) << c.text;
        // The value is compared only where a conversion is expected; those rows are written just
        // as std::to_string prints them.
        if (c.isInt) {
            EXPECT_EQ(std::to_string(i), c.text);
        }
    }
}

}  // namespace
