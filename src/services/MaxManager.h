#pragma once
#include "core/SceneSingleton.h"
#include "engine/ads/AdTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The only code that talks to the advert network: one ad unit each for
// banners, interstitials and rewarded videos, loaded ahead of need, reloaded
// with a doubling back-off after failures, shown on request.
class MaxManager : public SceneSingleton<MaxManager> {
public:
    using AdNotice = engine::AdNotice<engine::AdInfo>;
    AdNotice OnInterstitialAdDismissed;
    AdNotice OnInterstitialAdDisplayed;
    AdNotice OnRewardedDisplayed;
    AdNotice OnRewardedDismissed;
    AdNotice OnInterstitialAdFailDisplayed;

    std::string bannerAdsId;
    std::string interstitialAdsId;
    std::string rewardedAdsId;
    static inline const std::string TAG = "MaxAdsManager";

    void Init(const std::string& bannerId, const std::string& interstitialId, const std::string& rewardedId);
    void UpdateConsent();
    bool IsInterstitialReady() const;
    void ShowInterstitial(const std::string& placementName);
    bool IsRewardedReady() const;
    void ShowRewardedVideo(std::function<void(bool)> rewardedCallBack, const std::string& rewardedPlacementName);
    bool IsBannerReady() const { return _isBannerLoaded; }
    void UpdateBannerPos(engine::BannerPosition position);
    void ShowBanner();
    void HideBanner();

    // A null or empty network name becomes "Default"; blanks become "-".
    static std::string ValidString(const std::string& name);

    int32_t interstitialRetryAttempt() const { return _interstitialRetryAttempt; }
    int32_t rewardedRetryAttempt() const { return _rewardedRetryAttempt; }
    bool isBannerShowing() const { return _isBannerShowing; }

    void OnDestroy() override;

private:
    void Log(const std::string& text) const;
    void OnSdkInitialized(bool initialised);
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadBanner();
    void Subscribe();
    void SubscribeInterstitial();
    void SubscribeRewarded();
    void SubscribeBanner();

    int32_t _interstitialRetryAttempt = 0;
    int32_t _rewardedRetryAttempt = 0;
    std::function<void(bool)> _rewardedCallback;
    bool _isBannerLoaded = false;
    bool _showBannerAsked = false;
    bool _isBannerShowing = false;
    std::unique_ptr<engine::AdInfo> bannerAdsInfo;
    // Subscriptions to the network, dropped when the adapter goes.
    std::vector<std::function<void()>> unsubscribe_;
};
