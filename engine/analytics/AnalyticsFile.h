#pragma once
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
};

}  // namespace engine
