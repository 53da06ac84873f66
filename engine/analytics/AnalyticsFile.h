#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The analytics record kept on desktop: one JSON object a line, appended to
// analytics.jsonl in the data folder.
class AnalyticsFile {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static std::string Path();
    // `jsonObject` is one compact JSON object; a newline is added.
    static void Append(const std::string& jsonObject);
    // The record of one event: its values kept as JSON when they read as JSON
    // (the file stays easy to query), else as the text they are. One line, whatever the text.
    static std::string EventLine(int64_t timeMs, const std::string& name, const std::string& valuesText);
};

}  // namespace engine
