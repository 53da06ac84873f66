#include "engine/analytics/AnalyticsFile.h"

#include "engine/device/Paths.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"

#include <filesystem>
#include <fstream>

namespace engine {

std::string AnalyticsFile::Path() { return (std::filesystem::path(Paths::DataDir()) / kFileName).string(); }

void AnalyticsFile::Append(const std::string& jsonObject) {
    // Opened per record: events are rare and a crash then loses at most the one being written.
    std::ofstream out(Path(), std::ios::app | std::ios::binary);
    out << jsonObject << '\n';
    out.flush();
    if (!out) Log::Warning("analytics: cannot write " + Path());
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
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
