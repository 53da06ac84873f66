/*
 * Loads the text into a fresh RemoteValues, parses the same text separately with TryParseJson, and
 * holds the two results against each other: readiness first, then the answer for each member.
 */
#include "RemoteValuesOracle.h"

#include "engine/analytics/RemoteValues.h"
#include "engine/json/Json.h"

std::string CheckRemoteValuesText(std::string_view text) {
    engine::RemoteValues values;
    bool ready = false;
    try {
        ready = values.LoadText(std::string(text), "remote_config.json");
    } catch (const std::exception& e) {
        return std::string("reading threw: ") + e.what();
    }
    if (ready != values.ready()) return "ready() disagrees with the load";
    engine::Json j;
    engine::JsonProblem problem;
    bool object = engine::TryParseJson(text, j, problem) && j.is_object();
    if (ready != object) return ready ? "ready on a text that is no JSON object" : "an object refused";
    if (!ready) return values.Get("") || values.Get("lv") ? "values served while not ready" : "";
    for (auto& [key, value] : j.items()) {
        auto got = values.Get(key);
        if (!got) return "a member does not answer";
        // A string member answers as its bare text, without JSON quotes, so it is compared
        // directly. Other kinds answer as JSON text, which is parsed again so that the value is
        // compared and not its spelling.
        if (value.is_string()) {
            if (*got != value.get<std::string>()) return "a string member answers another text";
            continue;
        }
        engine::Json back;
        if (!engine::TryParseJson(*got, back, problem)) return "a member's JSON does not read back";
        if (back != value) return "a member's JSON reads back different";
    }
    return "";
}
