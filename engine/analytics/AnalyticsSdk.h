#pragma once
#include "engine/analytics/RemoteValues.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

enum class AdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
const char* AdActionName(AdAction a);  // "show", "failed_show", ...
const char* AdTypeName(AdType t);      // "interstitial", "rewarded_video", ...

// The analytics SDK on desktop: design and advert events go to the analytics
// file and the log; remote values come from remote_config.json.
class AnalyticsSdk {
public:
    static AnalyticsSdk& Get();

    // Starts a session and (re)reads the remote values; listeners hear of them when ready.
    void Initialize();
    bool initialized() const { return initialized_; }
    void SetBuild(const std::string& build);
    const std::string& build() const { return build_; }

    void AddDesignEvent(const std::string& eventId);
    void AddAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement);
    // Impression-level revenue handed on by the advert layer.
    void AddImpressionEvent(const std::string& network, const std::string& adUnit, double revenue);

    bool IsRemoteConfigsReady() const { return remote_.ready(); }
    std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key) const;
    // Re-reads remote_config.json; when values are available, tells the listeners.
    void RefreshRemoteConfigs();

    using Listener = std::function<void()>;
    int AddRemoteConfigsUpdatedListener(Listener l);
    void RemoveRemoteConfigsUpdatedListener(int id);

private:
    void Record(const std::string& jsonObject);
    bool initialized_ = false;
    std::string build_;
    RemoteValues remote_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
