/*
 * Turns a challenge level into JSON text and back. Write nests the layout that LevelFormat
 * serialises beside the solution lines; Read goes the other way and refuses with a
 * LevelFormatError at the first thing wrong. Read checks from the outside in: size, JSON, layout,
 * then lines, so later steps can rely on the shape established earlier.
 */
#include "levelformat/ChallengeContent.h"

#include "engine/json/Json.h"
#include "levelformat/LevelFormat.h"

#include <spdlog/fmt/fmt.h>

namespace {

constexpr const char* kRootName = "Challenge";

[[noreturn]] void Refuse(const std::string& source, const std::string& why) {
    throw LevelFormatError(fmt::format("{}: {}", source, why));
}

// Takes line and index from 0 and reports them from 1. The short-circuit order matters: the keys
// are looked up only once p is known to be an object that has them.
glm::vec2 ReadPoint(const engine::Json& p, const std::string& source, size_t line, size_t index) {
    glm::vec2 out{0.f};
    if (!p.is_object() || !p.contains("x") || !p.contains("y") || !engine::JsonFloat(p["x"], out.x) ||
        !engine::JsonFloat(p["y"], out.y) || std::abs(out.x) > 10000.f || std::abs(out.y) > 10000.f)
        Refuse(source, fmt::format("line {} point {} is not a point", line + 1, index + 1));
    return out;
}

}  // namespace

std::string ChallengeContent::Write(const ChallengeLevel& level) {
    engine::Json root = engine::Json::object();
    root["width"] = 0;
    root["height"] = 0;
    root["bricks"] = engine::Json::array();
    root["hints"] = engine::Json::array();
    // ToJson yields text, so it is parsed again to sit in the content as an object, which is what
    // Read asks for, and not as a quoted string.
    root["layout"] = engine::Json::parse(LevelFormat::ToJson(level.layout, kRootName));
    engine::Json lines = engine::Json::array();
    // Ids run from 1 in drawing order. Read ignores them and takes the order of the list.
    int id = 1;
    for (const ChallengeLine& l : level.lines) {
        // The braces build an object for each point from its key and value pairs, and an array
        // around the two points.
        lines.push_back({{"id", id++},
                         {"points", {{{"x", l.start.x}, {"y", l.start.y}}, {{"x", l.end.x}, {"y", l.end.y}}}}});
    }
    root["lineHints"] = std::move(lines);
    return root.dump();
}

ChallengeLevel ChallengeContent::Read(const std::string& text, const std::string& source) {
    // Comes before parsing, so oversized text costs no parse.
    if (text.size() > kMaxBytes) Refuse(source, fmt::format("content is larger than {} bytes", kMaxBytes));
    engine::Json root;
    engine::JsonProblem problem;
    if (!engine::TryParseJson(text, root, problem)) throw LevelFormatError(problem.Describe(source));
    if (!root.is_object()) Refuse(source, "content is not a JSON object");
    if (!root.contains("layout") || !root["layout"].is_object()) Refuse(source, "content holds no layout");

    ChallengeLevel level;
    // Goes back through text because Parse takes a string; its messages then carry the same
    // source.
    level.layout = LevelFormat::Parse(root["layout"].dump(), source);
    LevelFormat::Validate(level.layout, source);

    if (!root.contains("lineHints") || !root["lineHints"].is_array()) Refuse(source, "content holds no lines");
    const engine::Json& lines = root["lineHints"];
    if (lines.empty()) Refuse(source, "content holds no lines");
    if (lines.size() > kMaxLines) Refuse(source, fmt::format("content holds more than {} lines", kMaxLines));
    for (size_t i = 0; i < lines.size(); ++i) {
        const engine::Json& l = lines[i];
        if (!l.is_object() || !l.contains("points") || !l["points"].is_array() || l["points"].size() != 2)
            Refuse(source, fmt::format("line {} does not have two points", i + 1));
        // Braces evaluate left to right, so a bad start is reported before a bad end.
        ChallengeLine line{ReadPoint(l["points"][0], source, i, 0), ReadPoint(l["points"][1], source, i, 1)};
        // Compared as floats after conversion, so two points that differ in the text but round to
        // the same float are refused too.
        if (line.start == line.end) Refuse(source, fmt::format("line {} has no length", i + 1));
        level.lines.push_back(line);
    }
    return level;
}
