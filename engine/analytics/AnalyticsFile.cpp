#include "engine/analytics/AnalyticsFile.h"

#include "engine/device/Paths.h"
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

}  // namespace engine
