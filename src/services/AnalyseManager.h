#pragma once
#include "core/SceneSingleton.h"

#include <string>
#include <utility>
#include <vector>

// The values of one analytics event: string to string, kept in insertion order.
using TrackValues = std::vector<std::pair<std::string, std::string>>;

// Sends the game's analytics events and tracked values through the native layer.
class AnalyseManager : public SceneSingleton<AnalyseManager> {
public:
    // Starts the analytics SDK under the given build name (the loading scene).
    void InitSdk(const std::string& buildName);
    // Logs "trackEvent:<name>,param:<json>" and passes name and JSON text on.
    void TrackEvent(const std::string& name, const TrackValues& values);
    void TrackEvent(const std::string& name);
    void TrackLoginEvent();
    void SetTrackValue(const std::string& key, const std::string& value);
    // Older name of SetTrackValue, kept for the game scene.
    void SetValue(const std::string& key, const std::string& value) { SetTrackValue(key, value); }

    // The values as a compact JSON object, keys in order; a repeated key keeps
    // its first place and takes the last value. Empty gives "{}".
    static std::string ToJson(const TrackValues& values);
};
