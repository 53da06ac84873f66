/*
 * Turns design, advert and impression events into JSON records, stamps them with the time and
 * build, and appends them through AnalyticsFile. Events do not wait for Initialize, but SetBuild
 * should come first, since a record carries the build known at that moment. Remote values live in
 * RemoteValues; a refresh loads them and then calls the listeners, which read them back by key.
 */
#include "engine/analytics/AnalyticsSdk.h"

#include "engine/analytics/AnalyticsFile.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <vector>

namespace engine {

// There is no default case, so compilers can warn when a new action lacks a name; a value outside
// the enum also ends as "undefined".
const char* AdActionName(AdAction a) {
    switch (a) {
        case AdAction::Clicked: return "clicked";
        case AdAction::Show: return "show";
        case AdAction::FailedShow: return "failed_show";
        case AdAction::RewardReceived: return "reward_received";
        case AdAction::Request: return "request";
        case AdAction::Loaded: return "loaded";
        case AdAction::Undefined: break;
    }
    return "undefined";
}

const char* AdTypeName(AdType t) {
    switch (t) {
        case AdType::Video: return "video";
        case AdType::RewardedVideo: return "rewarded_video";
        case AdType::Playable: return "playable";
        case AdType::Interstitial: return "interstitial";
        case AdType::OfferWall: return "offer_wall";
        case AdType::Banner: return "banner";
        case AdType::Undefined: break;
    }
    return "undefined";
}

AnalyticsSdk& AnalyticsSdk::Get() {
    static AnalyticsSdk sdk;
    return sdk;
}

void AnalyticsSdk::Initialize() {
    // Set before the refresh, so listeners called from it already see initialized() as true.
    initialized_ = true;
    Log::Info("analytics: initialised" + (build_.empty() ? std::string() : ", build " + build_));
    RefreshRemoteConfigs();
}

void AnalyticsSdk::SetBuild(const std::string& build) { build_ = build; }

void AnalyticsSdk::Record(const std::string& jsonObject) { AnalyticsFile::Append(jsonObject); }

void AnalyticsSdk::AddDesignEvent(const std::string& eventId) {
    Log::Info("analytics design:" + eventId);
    Json j;
    j["ts"] = Clock::NowMs();
    j["type"] = "design";
    j["build"] = build_;
    j["eventId"] = eventId;
    // Bytes that are not valid UTF-8 are replaced, so an odd event id cannot make the dump throw.
    Record(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsSdk::AddAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) {
    Log::Info(std::string("analytics ad:") + AdActionName(action) + "," + AdTypeName(type) + "," + network + "," +
              placement);
    Json j;
    j["ts"] = Clock::NowMs();
    j["type"] = "ad";
    j["build"] = build_;
    j["action"] = AdActionName(action);
    j["adType"] = AdTypeName(type);
    j["network"] = network;
    j["placement"] = placement;
    Record(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Goes to the file alone, without the log line the other events write.
void AnalyticsSdk::AddImpressionEvent(const std::string& network, const std::string& adUnit, double revenue) {
    Json j;
    j["ts"] = Clock::NowMs();
    j["type"] = "impression";
    j["build"] = build_;
    j["network"] = network;
    j["adUnit"] = adUnit;
    j["revenue"] = revenue;
    Record(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<std::string> AnalyticsSdk::GetRemoteConfigsValueAsString(const std::string& key) const {
    return remote_.Get(key);
}

void AnalyticsSdk::RefreshRemoteConfigs() {
    // A failed load has already dropped the old values, and listeners are not told.
    if (!remote_.Load()) return;
    // Copied: a listener may add or remove listeners.
    std::vector<Listener> now;
    for (auto& [id, l] : listeners_) now.push_back(l);
    // A listener removed by an earlier one in this round is still called, as the copy holds it;
    // one added now waits for the next refresh.
    for (auto& l : now)
        if (l) l();
}

// Does not call the listener for values already loaded, so a late subscriber must check
// IsRemoteConfigsReady itself. Ids are not reused after removal.
int AnalyticsSdk::AddRemoteConfigsUpdatedListener(Listener l) {
    int id = nextListener_++;
    listeners_[id] = std::move(l);
    return id;
}

void AnalyticsSdk::RemoveRemoteConfigsUpdatedListener(int id) { listeners_.erase(id); }

}  // namespace engine
