/*
 * Builds analytics records and appends them to one file in the data folder, a line each; a failed
 * write is logged and the record dropped, so callers never have to handle it.
 */
#include "engine/analytics/AnalyticsFile.h"

#include "engine/device/Paths.h"
#include "engine/device/PrivateFile.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"

#include <fcntl.h>

#include <filesystem>

namespace engine {

std::string AnalyticsFile::Path() { return (std::filesystem::path(Paths::DataDir()) / kFileName).string(); }

void AnalyticsFile::Append(const std::string& jsonObject) {
    // Opened per record: events are rare and a crash then loses at most the one being written.
    PrivateFile out(Path(), O_WRONLY | O_APPEND | O_CREAT);
    if (!out.WriteAll(jsonObject + '\n')) Log::Warning("analytics: cannot write " + Path() + " (" + out.why() + ")");
}

std::string AnalyticsFile::EventLine(int64_t timeMs, const std::string& name, const std::string& valuesText) {
    Json j;
    j["ts"] = timeMs;
    j["type"] = "event";
    j["name"] = name;
    Json values;
    JsonProblem problem;
    if (TryParseJson(valuesText, values, problem)) j["values"] = std::move(values);
    else j["values"] = valuesText;
    // The dump is compact and escapes line breaks inside strings, which keeps the record on one
    // line. Invalid UTF-8 is replaced, where the default handler would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
