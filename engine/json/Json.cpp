/*
 * Reads JSON text into a tree through the library's event parser and JsonBuilder, and turns
 * failures into a position, path and reason. TryParseJson checks the size, cuts the text at a NUL
 * and has ParseWhole parse it; Locate then derives line and column from the failing byte.
 * ParseJson wraps this in an exception. The remaining functions convert numbers with range checks
 * and quote strings.
 */
#include "engine/json/Json.h"

#include "engine/json/JsonBuilder.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// The 1-based byte of the bracket that opens one level more than `maxDepth`.
// Only called on text the parser accepted up to that bracket, so strings are
// well formed there.
size_t OpeningTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With maxDepth 2, "[[[" returns 3, the same bracket at which JsonBuilder::Open
            // refuses.
            if (++depth > maxDepth) return i + 1;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return text.size();
}

void Locate(std::string_view text, JsonProblem& p) {
    size_t end = p.byte > 0 ? p.byte - 1 : 0;
    if (end > text.size()) end = text.size();
    p.line = 1;
    p.column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
}

bool ParseWhole(std::string_view text, Json& out, JsonProblem& problem, const JsonLimits& limits) {
    JsonBuilder builder(out, limits.maxDepth);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return true;
    problem.path = builder.Path();
    if (builder.tooDeep()) {
        // The builder stops the parse here without a parse_error call, so it has no byte to offer
        // and the text is scanned again.
        problem.byte = OpeningTooDeep(text, limits.maxDepth);
        problem.reason = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    } else {
        // For a number out of range this is only the start of a walk backwards: in "[1e999]" it
        // ends at byte 2.
        problem.byte = builder.errorByte();
        problem.reason = builder.errorReason();
        // The parser stops past a number too large; point at where it begins.
        if (builder.numberOutOfRange())
            while (problem.byte > 1 && std::strchr("0123456789+-.eE", text[problem.byte - 2])) --problem.byte;
    }
    return false;
}

}  // namespace

std::string JsonProblem::Describe(const std::string& sourceName) const {
    std::string where = sourceName;
    // Gives, for example, "a.json:2:3: invalid JSON (syntax error at ads[3].id)"; oversized text
    // has byte 0 and shows no position.
    if (byte > 0) where += ":" + std::to_string(line) + ":" + std::to_string(column);
    return where + ": invalid JSON (" + reason + (path.empty() ? "" : " at " + path) + ")";
}

bool TryParseJson(std::string_view text, Json& out, JsonProblem& problem, const JsonLimits& limits) {
    problem = JsonProblem{};
    if (text.size() > limits.maxBytes) {
        problem.reason = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    // The parser stops at a NUL byte as if the text ended there and would
    // accept "{}\0anything"; JSON has no raw NUL, so the text is broken there.
    size_t nul = text.find('\0');
    bool ok = ParseWhole(text.substr(0, nul), out, problem, limits);
    // An error before the NUL keeps its own position and reason.
    if (ok && nul != std::string_view::npos) {
        ok = false;
        problem.byte = nul + 1;
        problem.reason = "syntax error";
    }
    if (!ok) Locate(text, problem);
    return ok;
}

Json ParseJson(std::string_view text, const std::string& sourceName, const JsonLimits& limits) {
    Json j;
    JsonProblem problem;
    if (!TryParseJson(text, j, problem, limits)) throw AssetError(problem.Describe(sourceName));
    return j;
}

bool JsonFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // Written as a negated <= so that NaN fails as well.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonInt(const Json& v, int& out) {
    // Must come before the signed test, which also accepts unsigned values: 18446744073709551615
    // read as signed would be -1 and pass.
    if (v.is_number_unsigned()) {
        if (v.get<Json::number_unsigned_t>() > static_cast<unsigned>(std::numeric_limits<int>::max())) return false;
    } else if (v.is_number_integer()) {
        auto n = v.get<Json::number_integer_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    } else {
        return false;
    }
    out = static_cast<int>(v.get<Json::number_integer_t>());
    return true;
}

std::string QuoteJson(std::string_view text) {
    bool plain = true;
    for (unsigned char c : text) plain = plain && c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    // The replace handler matters because dump's default one throws on invalid UTF-8.
    if (!plain) return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace engine
