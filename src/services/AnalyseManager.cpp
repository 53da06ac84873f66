/*
 * Turns analytics calls into static calls of the native bridge: an event's values become JSON
 * text, which is logged and handed on with the event name. InitSdk takes another road and speaks
 * to the engine's analytics SDK directly.
 */
#include "services/AnalyseManager.h"

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "services/AndroidUtils.h"

std::string AnalyseManager::ToJson(const TrackValues& values) {
    // Starting from an object and not from a null value is what makes an empty list print "{}"
    // instead of "null".
    engine::Json j = engine::Json::object();
    for (const auto& [key, value] : values) j[key] = value;
    // Indent -1 keeps the text on one line. The replace handler puts U+FFFD where a value holds
    // invalid UTF-8; the default handler would throw.
    return j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

void AnalyseManager::InitSdk(const std::string& buildName) {
    auto& sdk = engine::AnalyticsSdk::Get();
    sdk.SetBuild(buildName);
    sdk.Initialize();
}

void AnalyseManager::TrackEvent(const std::string& name, const TrackValues& values) {
    std::string json = ToJson(values);
    engine::Log::Info("trackEvent:" + name + ",param:" + json);
    AndroidUtils::Instance()->CallStatic("trackEvent", {name, json});
}

void AnalyseManager::TrackEvent(const std::string& name) { TrackEvent(name, {}); }

void AnalyseManager::TrackLoginEvent() { AndroidUtils::Instance()->CallStatic("trackLogin"); }

void AnalyseManager::SetTrackValue(const std::string& key, const std::string& value) {
    AndroidUtils::Instance()->CallStatic("setTrackValue", {key, value});
}
