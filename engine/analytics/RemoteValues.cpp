/*
 * Loads a flat table of keys and text values from a JSON file and answers lookups from it. Each
 * load starts by emptying the table, so a failed one leaves no old values behind, and Get finds
 * nothing until a load succeeds.
 */
#include "engine/analytics/RemoteValues.h"

#include "engine/device/Paths.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <filesystem>

namespace engine {

std::string RemoteValues::Path() { return (std::filesystem::path(Paths::DataDir()) / kFileName).string(); }

bool RemoteValues::Load() {
    ready_ = false;
    values_.clear();
    std::string file = Path();
    std::error_code ec;
    // With ec the check does not throw; a path that cannot be examined counts as no file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Info("remote config: no " + file + ", no remote values");
        return false;
    }
    std::string text;
    try {
        text = Resources::ReadFile(file);
    } catch (const std::exception& e) {
        Log::Warning(std::string("remote config: not ready, ") + e.what());
        return false;
    }
    return LoadText(text, file);
}

bool RemoteValues::LoadText(const std::string& text, const std::string& file) {
    ready_ = false;
    values_.clear();
    try {
        Json j = ParseJson(text, file);
        // Caught just below, so a wrong top level ends like a parse error: a warning and false.
        if (!j.is_object()) throw AssetError(file + ": the top level must be an object of key -> value");
        // Strings are kept without quotes and other values as their JSON text: "a" gives a, 5
        // gives 5, true gives true.
        for (auto& [key, value] : j.items())
            values_[key] = value.is_string() ? value.get<std::string>() : value.dump();
    } catch (const std::exception& e) {
        values_.clear();
        Log::Warning(std::string("remote config: not ready, ") + e.what());
        return false;
    }
    ready_ = true;
    Log::Info("remote config: " + std::to_string(values_.size()) + " values from " + file);
    return true;
}

// An unready table and an unknown key look the same to the caller.
std::optional<std::string> RemoteValues::Get(const std::string& key) const {
    if (!ready_) return std::nullopt;
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
