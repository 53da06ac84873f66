#pragma once
#include "core/SceneSingleton.h"
#include "progression/AppConstant.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

// One entry of the studio's title catalogue (empty in this game).
struct PromCfg {
    AppName name = AppName::None;
    std::string image;
    std::string icon;  // a sprite of the atlas "UI"
    std::string key;
    int32_t priority = 0;
};

// The studio's multi-title shell: which title is current, how often each was
// entered, the advert interval per title, the start of the advert system and
// of analytics, and the hand-over of rewarded videos to the store rules.
class AppsMan : public SceneSingleton<AppsMan> {
public:
    AppName currentAppName = AppName::Vorpane;
    int32_t currentPlayCount = 0;
    std::map<std::string, int> adsIntervalMap;  // app prefix -> seconds
    std::vector<PromCfg> promCfgs;
    bool crossOpened = false;
    std::map<AppName, int> playedCountMap;
    bool inited = false;

    // Once per run: adverts, the login event, the server settings' request.
    void Init();
    void SelectApp(AppName appName);
    int GetAdsInterval(AppName appName) const;
    static int GetAdsDefaultInterval() { return AppConstant::DefaultAdsInterval; }
    AppName GetCurrentName() const { return currentAppName; }
    std::string GetCurrentAppPrefix() const { return GetAppPrefix(currentAppName); }
    static std::string GetAppPrefix(AppName appName) { return AppPrefix(appName); }
    void FlushTrackLog();
    static void LogAppAction(const std::string& eventName, AppName appName);
    void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> resultAction);
    int GetDiamonds() const;
    // The least entered title other than `excludeAppName`, then the highest
    // priority, then chance; none when the catalogue offers nothing.
    std::optional<PromCfg> GetRandomPromCfg(AppName excludeAppName);

private:
    std::mt19937 rng_{std::random_device{}()};
};
