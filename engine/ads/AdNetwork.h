#pragma once
#include "engine/ads/AdNetworkSettings.h"
#include "engine/ads/AdTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {

class FullScreenAdView;
class BannerAdView;

// The desktop advert network: serves house adverts drawn over the game
// (docs/ads.md). Loads, countdowns and answers run on the game's timers; every
// notice is raised from the frame loop, never inside the call that caused it.
class AdNetwork {
public:
    static AdNetwork& Get();
    ~AdNetwork();

    // A fresh network with these settings: nothing loaded, nothing on screen,
    // no subscribers, not initialised.
    void Configure(const AdNetworkSettings& settings);
    AdNetworkSettings& settings() { return settings_; }

    // Start-up and privacy.
    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    AdNotice<bool> initialized;  // raised when an initialisation ends; true when it worked
    // Verbose: every load's answer is logged too.
    void SetVerboseLogging(bool on) { verbose_ = on; }
    void SetHasUserConsent(bool v) { consent_ = v; }
    void SetIsAgeRestrictedUser(bool v) { ageRestricted_ = v; }
    void SetDoNotSell(bool v) { doNotSell_ = v; }
    void SetUserId(const std::string& id) { userId_ = id; }
    bool hasUserConsent() const { return consent_; }
    bool isAgeRestrictedUser() const { return ageRestricted_; }
    bool doNotSell() const { return doNotSell_; }
    const std::string& userId() const { return userId_; }

    // Interstitials and rewarded videos of one ad unit. Show throws AdShowError
    // when the settings say so.
    void LoadInterstitial(const std::string& adUnit);
    bool IsInterstitialReady(const std::string& adUnit) const;
    void ShowInterstitial(const std::string& adUnit, const std::string& placement);
    void LoadRewardedAd(const std::string& adUnit);
    bool IsRewardedAdReady(const std::string& adUnit) const;
    void ShowRewardedAd(const std::string& adUnit, const std::string& placement);
    FullScreenAdNotices interstitial;
    FullScreenAdNotices rewarded;

    // Banners.
    void CreateBanner(const std::string& adUnit, BannerPosition position);
    void SetBannerWidth(const std::string& adUnit, float width);
    void SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value);
    void SetBannerBackgroundColor(const std::string& adUnit, glm::vec4 color);
    void ShowBanner(const std::string& adUnit);
    void HideBanner(const std::string& adUnit);
    void UpdateBannerPosition(const std::string& adUnit, BannerPosition position);
    bool IsTablet() const;
    BannerAdNotices banner;

    // What is on screen, for the player's controls and for scripts.
    // "interstitial", "rewarded" or "" for the full-screen advert.
    std::string FullScreenFormat() const;
    bool CanCloseFullScreen() const;
    bool FullScreenWatchedToEnd() const;  // a rewarded video has run its length
    double FullScreenSecondsLeft() const;
    // Closes the full-screen advert as its close button does; false when
    // there is none or its close is not allowed yet.
    bool CloseFullScreen();
    void ClickFullScreen();
    bool BannerShowing() const;
    BannerPosition bannerPosition() const;
    float bannerWidth() const;  // in device-independent units
    void ClickBanner();
    // Load requests seen per ad unit (also those answered with a failure).
    int LoadRequests(const std::string& adUnit) const;

    // Raises the queued notices; the frame loop calls it once a frame.
    void DeliverNotices();

private:
    AdNetwork();
    struct Unit {
        std::string format;
        bool loading = false;
        bool loaded = false;
        int serial = 0;  // a load's answer is dropped when the unit moved on
        int loadRequests = 0;
        AdInfo info;
    };
    struct Showing {
        std::string adUnit;
        std::string format;
        AdInfo info;
        double startedAt = 0.0;
        bool closable = false;
        bool watched = false;
        int serial = 0;
    };
    struct Banner {
        bool created = false;
        bool loaded = false;
        bool showing = false;
        BannerPosition position = BannerPosition::BottomCenter;
        float width = 320.f;
        glm::vec4 background{0.f};
        std::map<std::string, std::string> extras;
        AdInfo info;
    };

    void Load(const std::string& adUnit, const std::string& format);
    bool IsReady(const std::string& adUnit, const std::string& format) const;
    void Show(const std::string& adUnit, const std::string& placement, const std::string& format);
    void LoadBanner(const std::string& adUnit);
    FullScreenAdNotices& NoticesOf(const std::string& format) { return format == "rewarded" ? rewarded : interstitial; }
    double Fill(const std::string& format) const;
    bool Draw(double chance);  // true with the given chance, from the seeded generator
    AdInfo MakeInfo(const std::string& adUnit, const std::string& format, const std::string& placement);
    void Post(std::function<void()> notice);
    void After(double seconds, std::function<void()> fn);
    void EndFullScreen();

    AdNetworkSettings settings_;
    std::mt19937_64 rng_;
    int generation_ = 0;  // timers of an earlier Configure are dropped
    std::string sdkKey_;
    bool initialized_ = false;
    bool initializing_ = false;
    int initFailuresLeft_ = 0;
    bool verbose_ = true;
    bool consent_ = false, ageRestricted_ = false, doNotSell_ = false;
    std::string userId_;
    std::map<std::string, Unit> units_;  // by "format:id"
    std::unique_ptr<Showing> showing_;
    int showSerial_ = 0;
    std::map<std::string, Banner> banners_;
    std::string bannerOnScreen_;
    std::vector<std::function<void()>> queue_;
    std::unique_ptr<FullScreenAdView> fullScreenView_;
    std::unique_ptr<BannerAdView> bannerView_;
};

}  // namespace engine
