/*
 * Runs the banner, interstitial and rewarded units of the advert network by answering its notices.
 * Init stores the unit ids, subscribes, and starts the SDK; when the initialized notice finds the
 * SDK up, all three units are loaded. From then on interstitials and rewarded videos load
 * themselves again after closing or failing, and outcomes reach callers through this class's own
 * notices or the single rewarded callback, with an analytics entry beside them. The handlers
 * capture this object, so OnDestroy must drop them before it goes.
 */
#include "services/MaxManager.h"

#include "core/Utils.h"
#include "engine/ads/AdNetwork.h"
#include "engine/analytics/AnalyticsSdk.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "progression/AppConstant.h"

#include <cmath>

using engine::AdAction;
using engine::AdError;
using engine::AdInfo;
using engine::AdNetwork;
using engine::AdType;
using engine::AnalyticsSdk;

namespace {

// Adds a handler and returns the closure that removes it again by its id. The closure keeps a
// reference to the notice, so the notice must outlive it.
template <class Notice, class Handler>
std::function<void()> Hold(Notice& notice, Handler h) {
    int id = notice.Add(std::move(h));
    return [&notice, id] { notice.Remove(id); };
}

void AdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) {
    AnalyticsSdk::Get().AddAdEvent(action, type, network, placement);
}

// The load-failure handlers raise their counter before asking, so the first retry waits 2 s, the
// second 4 s and the third 8 s.
float BackOffSeconds(int32_t attempt) { return static_cast<float>(std::pow(2.0, attempt)); }

}  // namespace

std::string MaxManager::ValidString(const std::string& name) {
    if (name.empty()) return "Default";
    // The caller's name stays as it was; only the copy is changed, so "My Ad Net" is reported as
    // "My-Ad-Net".
    std::string s = name;
    for (char& c : s)
        if (c == ' ') c = '-';
    return s;
}

void MaxManager::Log(const std::string& text) const {
    if (AppConstant::IsDebug) engine::Log::Info(TAG + ":" + text);
}

void MaxManager::OnDestroy() {
    for (auto& drop : unsubscribe_) drop();
    // An emptied list makes a second call do nothing. Subscribe depends on that, as it calls this
    // method before anything has been added.
    unsubscribe_.clear();
}

void MaxManager::Init(const std::string& bannerId, const std::string& interstitialId, const std::string& rewardedId) {
    bannerAdsId = bannerId;
    interstitialAdsId = interstitialId;
    rewardedAdsId = rewardedId;
    // Subscribing comes before InitializeSdk so that the initialized notice finds its handler even
    // if it is raised during that call. The ids are stored earlier still, because the handlers
    // compare against them and the load methods pass them on.
    Subscribe();
    // Also placed ahead of InitializeSdk, so the flags and the user id are already set when the
    // SDK starts.
    UpdateConsent();
    auto& sdk = AdNetwork::Get();
    sdk.SetSdkKey(AppConstant::SdkKey);
    sdk.InitializeSdk();
    sdk.SetVerboseLogging(false);
}

void MaxManager::Subscribe() {
    // Drops the handlers of an earlier Init; otherwise each notice would be answered twice, with
    // two reloads and two analytics entries.
    OnDestroy();
    auto& sdk = AdNetwork::Get();
    unsubscribe_.push_back(Hold(sdk.initialized, [this](bool ok) { OnSdkInitialized(ok); }));
    SubscribeInterstitial();
    SubscribeRewarded();
    SubscribeBanner();
    // Impression-level revenue goes to the analytics SDK.
    auto revenue = [](const std::string& unit, const AdInfo& info) {
        AnalyticsSdk::Get().AddImpressionEvent(ValidString(info.networkName), unit, info.revenue);
    };
    // Revenue notices have two handlers each: this one passes on the amount, for whichever unit
    // was paid, and the one added in the format's own Subscribe method records an advert event.
    unsubscribe_.push_back(Hold(sdk.interstitial.revenuePaid, revenue));
    unsubscribe_.push_back(Hold(sdk.rewarded.revenuePaid, revenue));
    unsubscribe_.push_back(Hold(sdk.banner.revenuePaid, revenue));
}

void MaxManager::UpdateConsent() {
    auto& sdk = AdNetwork::Get();
    sdk.SetHasUserConsent(true);
    sdk.SetIsAgeRestrictedUser(false);
    sdk.SetDoNotSell(false);
    sdk.SetUserId(Utils::GetDeviceId());
}

// The notice's flag is ignored and the SDK itself is asked. If it is not up, another start is made
// 20 s later, and the notice from that start leads back to this check. Loading begins only once
// the check passes.
void MaxManager::OnSdkInitialized(bool) {
    if (!AdNetwork::Get().IsInitialized()) {
        engine::Timeline::Get().After(
            20.f,
            [this] {
                Log("Init Sdk Wait");
                AdNetwork::Get().InitializeSdk();
            },
            this);
        return;
    }
    LoadInterstitial();
    LoadRewardedAd();
    LoadBanner();
}

// --- interstitials ----------------------------------------------------------

void MaxManager::SubscribeInterstitial() {
    Log("InitInterstitial");
    auto& n = AdNetwork::Get().interstitial;
    // Notices are per format, not per unit, so each handler below uses this to skip units that are
    // not ours. It reads the member when the notice arrives, and the handlers copy the lambda, so
    // it goes on working after this method has returned.
    auto mine = [this](const std::string& unit) { return unit == interstitialAdsId; };
    const AdType type = AdType::Interstitial;
    unsubscribe_.push_back(Hold(n.loaded, [=, this](const std::string& unit, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnInterstitialLoadedEvent");
        // A successful load ends the back-off series: the next failure waits 2 s again.
        _interstitialRetryAttempt = 0;
        AdEvent(AdAction::Loaded, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.loadFailed, [=, this](const std::string& unit, const AdError& error) {
        if (!mine(unit)) return;
        Log("OnInterstitialFailedToLoadEvent:" + error.message);
        ++_interstitialRetryAttempt;
        engine::Timeline::Get().After(BackOffSeconds(_interstitialRetryAttempt), [this] { LoadInterstitial(); }, this);
        // A load failure brings an error but no AdInfo, so there is no network name to report and
        // fixed names are recorded.
        AdEvent(AdAction::FailedShow, type, "Max", "default");
    }));
    unsubscribe_.push_back(Hold(n.displayed, [=, this](const std::string& unit, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnInterstitialDisplayedEvent");
        OnInterstitialAdDisplayed.Raise(info);
        AdEvent(AdAction::Show, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.clicked, [=, this](const std::string& unit, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnInterstitialClickedEvent");
        AdEvent(AdAction::Clicked, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.hidden, [=, this](const std::string& unit, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnInterstitialDismissedEvent");
        // The closed interstitial is used up, so the next one is requested at once to have it
        // ready for a later show.
        LoadInterstitial();
        OnInterstitialAdDismissed.Raise(info);
        AdEvent(AdAction::Undefined, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.displayFailed, [=, this](const std::string& unit, const AdError& error, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnInterstitialFailedToDisplayEvent:" + error.message);
        OnInterstitialAdFailDisplayed.Raise(info);
        // A failed display needs a fresh load as well; without it, nothing in this class would
        // fetch another interstitial after the failure.
        LoadInterstitial();
        AdEvent(AdAction::FailedShow, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.revenuePaid, [=, this](const std::string& unit, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnInterAdImpressionEvent:" + std::to_string(info.revenue));
        AdEvent(AdAction::Show, type, ValidString(info.networkName), unit);
    }));
}

void MaxManager::LoadInterstitial() {
    // The exception is caught here so that it does not escape into the notice or the timer that
    // asked for the load. The back-off is driven by the loadFailed notice, not by this catch.
    try {
        AdNetwork::Get().LoadInterstitial(interstitialAdsId);
    } catch (const std::exception&) {
        Log("Failed Load Interstitials : Please Check Ad Unit");
    }
}

bool MaxManager::IsInterstitialReady() const { return AdNetwork::Get().IsInterstitialReady(interstitialAdsId); }

void MaxManager::ShowInterstitial(const std::string& placementName) {
    Log("Show Interstitial Ad");
    // Returns without raising a notice, so a caller that waits for an outcome must ask
    // IsInterstitialReady beforehand.
    if (!IsInterstitialReady()) return;
    try {
        AdNetwork::Get().ShowInterstitial(interstitialAdsId, placementName);
    } catch (const std::exception& e) {
        AnalyticsSdk::Get().AddDesignEvent("Error:UserQuitBeforeEndingAd");
        Log(std::string("ShowInterstitial Error:") + e.what());
        // No dismissed or display-failed notice follows a refused show, so
        // answer with the failure notice: the waiting caller goes on and
        // switches interstitials back on, as after a failed display.
        AdInfo info;
        // No AdInfo comes with the exception, so only the unit and the placement are filled in;
        // the network name keeps its default.
        info.adUnitIdentifier = interstitialAdsId;
        info.placement = placementName;
        OnInterstitialAdFailDisplayed.Raise(info);
    }
}

// --- rewarded videos --------------------------------------------------------

void MaxManager::SubscribeRewarded() {
    Log("InitRewardedVideo");
    auto& n = AdNetwork::Get().rewarded;
    auto mine = [this](const std::string& unit) { return unit == rewardedAdsId; };
    const AdType type = AdType::RewardedVideo;
    unsubscribe_.push_back(Hold(n.loaded, [=, this](const std::string& unit, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnRewardedAdLoadedEvent");
        _rewardedRetryAttempt = 0;
        AdEvent(AdAction::Loaded, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.loadFailed, [=, this](const std::string& unit, const AdError& error) {
        if (!mine(unit)) return;
        Log("OnRewardedAdFailedToLoadEvent:" + error.message);
        ++_rewardedRetryAttempt;
        // Rewarded videos count their failures separately, so three failures here wait 2, 4 and 8
        // s and leave the interstitial delays alone.
        engine::Timeline::Get().After(BackOffSeconds(_rewardedRetryAttempt), [this] { LoadRewardedAd(); }, this);
        AdEvent(AdAction::FailedShow, type, "Max", "Default");
    }));
    unsubscribe_.push_back(Hold(n.displayed, [=, this](const std::string& unit, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnRewardedAdDisplayedEvent");
        OnRewardedDisplayed.Raise(info);
        AdEvent(AdAction::Show, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.clicked, [=, this](const std::string& unit, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnRewardedAdClickedEvent");
        AdEvent(AdAction::Clicked, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.hidden, [=, this](const std::string& unit, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnRewardedAdDismissedEvent");
        LoadRewardedAd();
        // Closing the video does not answer the rewarded callback, as this notice does not say
        // whether a reward was earned. The reward has its own notice below; whoever needs to know
        // that the video closed listens to OnRewardedDismissed.
        OnRewardedDismissed.Raise(info);
        AdEvent(AdAction::Undefined, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(
        Hold(n.rewardReceived, [=, this](const std::string& unit, const engine::AdReward&, const AdInfo& info) {
            if (!mine(unit)) return;
            Log("OnRewardedAdReceivedRewardEvent");
            if (_rewardedCallback) _rewardedCallback(true);
            AdEvent(AdAction::RewardReceived, type, ValidString(info.networkName), unit);
        }));
    unsubscribe_.push_back(Hold(n.displayFailed, [=, this](const std::string& unit, const AdError& error, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnRewardedAdFailedToDisplayEvent:" + error.message);
        LoadRewardedAd();
        // Answered once: the request is over.
        if (auto callback = std::move(_rewardedCallback)) {
            // Moving from a std::function leaves it in an unspecified state, so the member is
            // emptied explicitly. This happens before the call because the callback may ask for
            // another video: clearing afterwards would wipe the callback that the new request had
            // just stored.
            _rewardedCallback = nullptr;
            callback(false);
        }
        AdEvent(AdAction::FailedShow, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.revenuePaid, [=, this](const std::string& unit, const AdInfo& info) {
        if (!mine(unit)) return;
        Log("OnRewardedAdShowEvent:" + std::to_string(info.revenue));
        AdEvent(AdAction::Show, type, ValidString(info.networkName), unit);
    }));
}

void MaxManager::LoadRewardedAd() {
    try {
        AdNetwork::Get().LoadRewardedAd(rewardedAdsId);
    } catch (const std::exception&) {
        Log("Failed Load Rewarded : Please Check Ad Unit");
    }
}

bool MaxManager::IsRewardedReady() const { return AdNetwork::Get().IsRewardedAdReady(rewardedAdsId); }

void MaxManager::ShowRewardedVideo(std::function<void(bool)> rewardedCallBack, const std::string& rewardedPlacementName) {
    Log("Show Rewarded Ad");
    // Stored before the show call, so that a notice raised during that call already finds it. It
    // replaces the callback of an earlier request, as there is room for only one.
    _rewardedCallback = std::move(rewardedCallBack);
    if (!IsRewardedReady()) {
        AnalyticsSdk::Get().AddDesignEvent("RewardedNoAd" + rewardedPlacementName + ":NoAdReady");
        return;
    }
    try {
        AdNetwork::Get().ShowRewardedAd(rewardedAdsId, rewardedPlacementName);
        // Recorded when the show call returns without throwing, which does not mean that the video
        // was watched or rewarded. A placement "Double" gives "RewardedDouble:succeeded".
        AnalyticsSdk::Get().AddDesignEvent("Rewarded" + rewardedPlacementName + ":succeeded");
    } catch (const std::exception& e) {
        AnalyticsSdk::Get().AddDesignEvent("RewardedError" + rewardedPlacementName + ":UserQuitBeforeEndingAd");
        Log(std::string("Show Rewarded Video Error:") + e.what());
        // The caller waits for an answer that no notice will bring: answer once.
        if (auto callback = std::move(_rewardedCallback)) {
            // Same order as in the display-failed handler: emptied first, then called, so a new
            // request made inside the callback keeps its own callback.
            _rewardedCallback = nullptr;
            callback(false);
        }
    }
}

// --- banners ----------------------------------------------------------------

void MaxManager::SubscribeBanner() {
    auto& n = AdNetwork::Get().banner;
    const AdType type = AdType::Banner;
    unsubscribe_.push_back(Hold(n.loaded, [=, this](const std::string& unit, const AdInfo& info) {
        // The unit is checked here because this handler changes the state that ShowBanner relies
        // on. The other banner handlers only log and report, and do so for any banner unit.
        if (unit != bannerAdsId) return;
        // A copy is kept because ShowBanner and HideBanner are not given an AdInfo, yet report the
        // network name. Each later load replaces it, so they name the network loaded last.
        bannerAdsInfo = std::make_unique<AdInfo>(info);
        _isBannerLoaded = true;
        AdEvent(AdAction::Loaded, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.loadFailed, [=, this](const std::string&, const AdError& error) {
        Log("OnBannerAdLoadFailedEvent:" + error.message);
        AdEvent(AdAction::FailedShow, type, "Max", "Default");
    }));
    unsubscribe_.push_back(Hold(n.clicked, [=, this](const std::string& unit, const AdInfo& info) {
        Log("OnBannerAdClickedEvent");
        AdEvent(AdAction::Clicked, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.revenuePaid, [=, this](const std::string& unit, const AdInfo& info) {
        Log("OnBannerAdRevenuePaidEvent:" + std::to_string(info.revenue));
        AdEvent(AdAction::Show, type, ValidString(info.networkName), unit);
    }));
    unsubscribe_.push_back(Hold(n.expanded, [=, this](const std::string&, const AdInfo&) { Log("OnBannerAdExpandedEvent"); }));
    unsubscribe_.push_back(Hold(n.collapsed, [=, this](const std::string&, const AdInfo&) { Log("OnBannerAdCollapsedEvent"); }));
}

// Sets the banner up without calling ShowBanner, which in turn does nothing until the loaded
// handler has set _isBannerLoaded.
void MaxManager::LoadBanner() {
    auto& sdk = AdNetwork::Get();
    sdk.CreateBanner(bannerAdsId, engine::BannerPosition::BottomCenter);
    sdk.SetBannerWidth(bannerAdsId, sdk.IsTablet() ? 800.f : 400.f);
    sdk.SetBannerExtraParameter(bannerAdsId, "adaptive_banner", "false");
    sdk.SetBannerBackgroundColor(bannerAdsId, {0.f, 0.f, 0.f, 0.f});
}

void MaxManager::UpdateBannerPos(engine::BannerPosition position) {
    AdNetwork::Get().UpdateBannerPosition(bannerAdsId, position);
}

void MaxManager::ShowBanner() {
    // Both flags rise here and fall in HideBanner, so repeated calls show and report the banner
    // once. A call made before the first load is not remembered: the caller has to ask again after
    // IsBannerReady turns true.
    if (_isBannerShowing || _showBannerAsked || !_isBannerLoaded) return;
    AdNetwork::Get().ShowBanner(bannerAdsId);
    _showBannerAsked = true;
    _isBannerShowing = true;
    if (bannerAdsInfo) AdEvent(AdAction::Show, AdType::Banner, ValidString(bannerAdsInfo->networkName), bannerAdsId);
}

void MaxManager::HideBanner() {
    AdNetwork::Get().HideBanner(bannerAdsId);
    _showBannerAsked = false;
    _isBannerShowing = false;
    // Hiding has no guard of its own and may come before any banner has loaded; bannerAdsInfo is
    // still null then, and nothing is reported.
    if (bannerAdsInfo) AdEvent(AdAction::Undefined, AdType::Banner, ValidString(bannerAdsInfo->networkName), bannerAdsId);
}
