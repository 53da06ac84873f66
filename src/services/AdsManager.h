#pragma once
#include "core/SceneSingleton.h"
#include "services/IAdListener.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
struct AdInfo;
}

enum class AdsPlace : int { Pass = 1, Home = 2, BackGround = 3, Refresh = 4 };

struct AdPlaceInfo {
    int32_t interval = 0;      // ms between two interstitials at this place
    int64_t lastShowTime = 0;  // ms, wall clock
};

// Decides whether an advert may be shown now: an interval per place, five
// seconds between adverts, a cool-down after a rewarded video, the player's
// removal of ads. Hands what passes to the mediation adapter.
class AdsManager : public SceneSingleton<AdsManager> {
public:
    using Action = std::function<void()>;

    void Init(int defaultAdInteval);
    void SetAdInterval(int interval);
    void SetBannerAdsLimitLevel(int level) { bannerAdsLimitLevel = level; }
    void SetInterstitialAdsLimitLevel(int level) { interstitialAdsLimitLevel = level; }
    int GetInterstitialAdsLimitLevel() const { return interstitialAdsLimitLevel; }
    void SetAdListener(IAdListener* listener) { adListener = listener; }
    bool IsRemovedAds() const;

    void ShowBannerAd(const std::string& placement);
    void RemoveBannerAd(const std::string& placement);
    bool IsShowBannerAds(const std::string&) const { return false; }

    bool IsInterstitialAdReady(const std::string& placement) const;
    bool CanShowInterstitial(AdsPlace place) const;
    // True when an interstitial was started; `endCallback` then runs when it ends.
    bool ShowInterstitial(AdsPlace place, Action endCallback);
    bool IsInterstitialDisabled() const;
    void SetInterstitialShowed(AdsPlace place);
    void EnabledInterstitial(bool enabled) { enabledInterstitialAd = enabled; }
    void DisableInterstitialWithTime(int64_t seconds);

    bool IsRewardVideoReady() const;
    void ShowRewardVideoAd(const std::string& placement);

    bool IsShowNativeAd(const std::string&) const { return false; }
    void ShowNativeAd(const std::string&, float, float) {}
    void RemoveNativeAd(const std::string&) {}

    // Read by tests and the debug panels.
    const std::map<AdsPlace, AdPlaceInfo>& places() const { return adPlaceMap; }
    bool interstitialEnabled() const { return enabledInterstitialAd; }
    int64_t lastInterstitial() const { return lastInterstitialTime; }
    int64_t lastRewarded() const { return lastRewardedTime; }
    IAdListener* listener() const { return adListener; }

    void OnDestroy() override;

private:
    static int64_t Now();
    void Subscribe();
    // The adapter's notices.
    void OnAdFinished(const engine::AdInfo& info);
    void OnAdFailDisplay(const engine::AdInfo& info);
    void OnShowVideoAdBegin();
    void OnShowVideoAdEnd();
    void OnVideoAdFinished(bool isRewarded);
    void RunFinishAction();
    void PauseAudio();
    void ResumeAudio();

    std::map<AdsPlace, AdPlaceInfo> adPlaceMap;
    IAdListener* adListener = nullptr;
    int64_t disableInterstitialTime = 0;
    int64_t lastInterstitialTime = 0;
    int64_t lastRewardedTime = 0;
    AdsPlace currentPlace = AdsPlace::Pass;
    bool enabledInterstitialAd = true;
    Action interstitialFinishAction;
    int32_t bannerAdsLimitLevel = 0;
    int32_t interstitialAdsLimitLevel = 0;
    bool canResumeMusic = false;
    bool inited_ = false;
    std::vector<std::function<void()>> unsubscribe_;
};
