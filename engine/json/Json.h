#pragma once
// Heavy: include only from .cpp files.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// A data file that is missing or malformed; the message names the file and
// says what is wrong.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bounds for text from outside the program. The defaults hold every shipped
// file many times over; deeper or larger text is refused, not read.
struct JsonLimits {
    size_t maxBytes = 16u << 20;
    int maxDepth = 64;  // nested objects and arrays
};

// Why a text did not read. Never holds any of the text's values: they may
// be secrets (keys, tokens). `path` names the member being read ("adUnits.banner",
// "[3].id"), with long keys shortened.
struct JsonProblem {
    size_t byte = 0;  // 1-based; 0 when the problem has no position (the size)
    int line = 0;
    int column = 0;
    std::string path;
    std::string reason;
    // "file:line:column: invalid JSON (reason at path)"
    std::string Describe(const std::string& sourceName) const;
};

// Reads JSON text within the limits: linear in the text, never recursing.
// On failure returns false and fills `problem`; `out` is then unspecified.
bool TryParseJson(std::string_view text, Json& out, JsonProblem& problem, const JsonLimits& limits = {});

// As TryParseJson, but a problem becomes an AssetError naming the file.
Json ParseJson(std::string_view text, const std::string& sourceName, const JsonLimits& limits = {});

// A number that fits: false for anything else, including a float beyond
// float's range or an integer beyond int's (converting those is undefined).
bool JsonFloat(const Json& v, float& out);
bool JsonInt(const Json& v, int& out);

// `text` as a JSON string literal, as a compact dump writes it: UTF-8 kept,
// bytes that are not UTF-8 replaced. Plain ASCII costs only its copy.
std::string QuoteJson(std::string_view text);

}  // namespace engine
