/*
 * Splits an input at its first newline into an event name and a values text, has AnalyticsFile
 * write one record from them, then parses that record and compares it with what went in. The
 * checks run from the outside inward: no exception, one line, readable JSON, the fixed frame, the
 * name, the values. The first that fails returns its message, so later ones can rely on it.
 */
#include "AnalyticsValuesOracle.h"

#include "engine/analytics/AnalyticsFile.h"
#include "engine/json/Json.h"

namespace {

// Whether the text survives a JSON string unchanged (broken UTF-8 is replaced).
bool SurvivesAsString(const std::string& s) {
    try {
        (void)engine::Json(s).dump();
        return true;
    } catch (const engine::Json::exception&) {
        return false;
    }
}

}  // namespace

std::string CheckAnalyticsValues(std::string_view input) {
    size_t cut = input.find('\n');
    std::string name(input.substr(0, cut));
    // Without a newline cut is npos, and npos + 1 would wrap to 0 and repeat the name as the
    // values.
    std::string values(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));
    std::string line;
    try {
        line = engine::AnalyticsFile::EventLine(1234, name, values);
    } catch (const std::exception& e) {
        return std::string("writing the record threw: ") + e.what();
    }
    if (line.find('\n') != std::string::npos) return "the record spans lines";
    engine::Json back;
    engine::JsonProblem problem;
    if (!engine::TryParseJson(line, back, problem)) return "the record does not read: " + problem.Describe("record");
    if (!back.is_object() || back.value("ts", 0) != 1234 || back.value("type", "") != "event") return "the record lost its frame";
    if (SurvivesAsString(name) && back.value("name", "") != name) return "the record changed the name";
    engine::Json parsed;
    if (engine::TryParseJson(values, parsed, problem)) {
        if (back["values"] != parsed) return "the values changed on the way";
    } else if (SurvivesAsString(values) && back["values"] != values) {
        return "values that are no JSON were not kept as their text";
    }
    return "";
}
