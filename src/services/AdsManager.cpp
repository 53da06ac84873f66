/*
 * Paces full-screen adverts and banners, passes the allowed ones to `MaxManager`, and reacts to
 * its notices. `Init` has to run first: it fills the table of places, without which no
 * interstitial is shown, and subscribes to the notices. `enabledInterstitialAd` is cleared when an
 * advert is requested and set again when it ends or fails, which keeps a second interstitial from
 * starting over it. The ending handlers also release the caller's callback or tell the listener,
 * and bring the music back.
 */
#include "services/AdsManager.h"

#include "core/AudioPlayer.h"
#include "core/Utils.h"
#include "engine/ads/AdTypes.h"
#include "engine/log/Log.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "services/AnalyseManager.h"
#include "services/MaxManager.h"

namespace {

// Mind the units: this one is compared with clock differences in milliseconds, the next is passed
// to `DisableInterstitialWithTime` in seconds.
constexpr int64_t kBetweenAdvertsMs = 5000;
constexpr int64_t kAfterRewardedSeconds = 10;
// `Init` casts 1 to this number into `AdsPlace`, so it has to grow with the enum; a place left out
// would never get an interstitial.
constexpr int kPlaceCount = 4;

std::string PlaceName(AdsPlace place) {
    switch (place) {
        case AdsPlace::Pass: return "Pass";
        case AdsPlace::Home: return "Home";
        case AdsPlace::BackGround: return "BackGround";
        case AdsPlace::Refresh: return "Refresh";
    }
    return std::to_string(static_cast<int>(place));
}

std::string AnalyticsName(AdsPlace place) {
    switch (place) {
        case AdsPlace::Pass: return "pass";
        case AdsPlace::Home: return "home";
        case AdsPlace::BackGround: return "background";
        case AdsPlace::Refresh: return "refresh";
    }
    return "default";
}

int PlayerLevel() { return PlayerMan::Instance()->GetLevel(); }

}  // namespace

int64_t AdsManager::Now() { return Utils::GetCurrentTime(); }

void AdsManager::Init(int defaultAdInteval) {
    // Later calls change nothing, not even the interval; `SetAdInterval` is the way to do that.
    if (inited_) return;
    inited_ = true;
    auto* max = MaxManager::Instance();
    // A script may have started the adapter already; it is started once.
    if (max->interstitialAdsId.empty())
        max->Init(AppConstant::BannerAdUnit, AppConstant::InterstitialAdUnit, AppConstant::RewardedAdUnit);
    // Every place counts as just shown, so the first interstitial waits a full interval: with 30
    // passed in, 30000 ms from now.
    int64_t now = Now();
    for (int value = 1; value <= kPlaceCount; ++value)
        adPlaceMap[static_cast<AdsPlace>(value)] = AdPlaceInfo{defaultAdInteval * 1000, now};
    Subscribe();
}

// Each subscription wraps its handler in a `Ref` test and leaves a matching removal in
// `unsubscribe_` for `OnDestroy`.
void AdsManager::Subscribe() {
    auto* max = MaxManager::Instance();
    engine::Ref<AdsManager> self(this);
    engine::Ref<MaxManager> adapter(max);
    auto hold = [&](MaxManager::AdNotice& notice, std::function<void(AdsManager&, const engine::AdInfo&)> handler) {
        int id = notice.Add([self, handler](const engine::AdInfo& info) {
            if (auto* s = self.get()) handler(*s, info);
        });
        // `notice` is a member of the adapter, so it may be touched only while the adapter still
        // exists.
        unsubscribe_.push_back([adapter, &notice, id] {
            if (adapter.get()) notice.Remove(id);
        });
    };
    hold(max->OnInterstitialAdDismissed, [](AdsManager& s, const engine::AdInfo& info) { s.OnAdFinished(info); });
    hold(max->OnInterstitialAdDisplayed, [](AdsManager& s, const engine::AdInfo&) { s.PauseAudio(); });
    hold(max->OnInterstitialAdFailDisplayed, [](AdsManager& s, const engine::AdInfo& info) { s.OnAdFailDisplay(info); });
    hold(max->OnRewardedDismissed, [](AdsManager& s, const engine::AdInfo&) { s.OnShowVideoAdEnd(); });
    hold(max->OnRewardedDisplayed, [](AdsManager& s, const engine::AdInfo&) { s.OnShowVideoAdBegin(); });
}

void AdsManager::OnDestroy() {
    for (auto& drop : unsubscribe_) drop();
    unsubscribe_.clear();
}

// Takes seconds and stores milliseconds. The last show times stay, so a shorter interval can free
// a place at once; before `Init` there are no places to change.
void AdsManager::SetAdInterval(int interval) {
    for (auto& [place, info] : adPlaceMap) info.interval = interval * 1000;
}

bool AdsManager::IsRemovedAds() const { return PlayerMan::Instance()->GetPlayer().removeAds; }

// --- banners ------------------------------------------------------------------

void AdsManager::ShowBannerAd(const std::string& placement) {
    if (IsRemovedAds() || PlayerLevel() < bannerAdsLimitLevel) return;
    auto* max = MaxManager::Instance();
    // Any placement other than "top" puts the banner at the bottom.
    max->UpdateBannerPos(placement == "top" ? engine::BannerPosition::TopCenter : engine::BannerPosition::BottomCenter);
    max->ShowBanner();
}

void AdsManager::RemoveBannerAd(const std::string&) { MaxManager::Instance()->HideBanner(); }

// --- interstitials ------------------------------------------------------------

bool AdsManager::IsInterstitialAdReady(const std::string&) const { return MaxManager::Instance()->IsInterstitialReady(); }

// Looks at the player's level alone; `ShowInterstitial` can still refuse for its other reasons.
bool AdsManager::CanShowInterstitial(AdsPlace) const { return PlayerLevel() >= interstitialAdsLimitLevel; }

bool AdsManager::IsInterstitialDisabled() const { return Now() < disableInterstitialTime; }

void AdsManager::SetInterstitialShowed(AdsPlace place) {
    if (auto it = adPlaceMap.find(place); it != adPlaceMap.end()) it->second.lastShowTime = Now();
}

// Replaces the earlier end time, even one that lay further ahead.
void AdsManager::DisableInterstitialWithTime(int64_t seconds) { disableInterstitialTime = Now() + seconds * 1000; }

// On false, `endCallback` is dropped without being run, so the caller has to carry on by itself.
// On true it runs once, when the advert ends or fails to display.
bool AdsManager::ShowInterstitial(AdsPlace place, Action endCallback) {
    auto it = adPlaceMap.find(place);
    // Before Init there is no place to pace: nothing can be shown.
    if (it == adPlaceMap.end()) return false;
    if (PlayerLevel() < interstitialAdsLimitLevel || !enabledInterstitialAd || IsRemovedAds() || IsInterstitialDisabled())
        return false;
    AdPlaceInfo& info = it->second;
    const int64_t now = Now();
    const std::string name = PlaceName(place);
    engine::Log::Info("AdsManager showInterstitial place:" + name + ", interval:" + std::to_string(info.interval) +
                      ",current interval:" + std::to_string(now - info.lastShowTime));
    // The place's own interval: shown 20 s ago with an interval of 30 s is refused, exactly 30 s
    // is allowed. The next test spaces adverts across all places.
    if (now - info.lastShowTime < info.interval) return false;
    if (now - lastInterstitialTime < kBetweenAdvertsMs) {
        engine::Log::Info("AdsManager showInterstitial interval less than 5 seconds");
        return false;
    }
    // The ten-second cool-down normally covers this already; it counts when
    // `DisableInterstitialWithTime` has since set an earlier end.
    if (now - lastRewardedTime < kBetweenAdvertsMs) {
        engine::Log::Info("AdsManager showInterstitial rewarded video disable interstitial 5 seconds");
        return false;
    }
    auto* max = MaxManager::Instance();
    // Asked last, so the event counts just those requests that pacing would have let through.
    if (!max->IsInterstitialReady()) {
        AnalyseManager::Instance()->TrackEvent("WatchISNotPrepared", {{"name", AnalyticsName(place)},
                                                                      {"region", Utils::GetRegion()},
                                                                      {"language", Utils::GetLanguage()},
                                                                      {"model", Utils::GetModel()}});
        engine::Log::Info("AdsManager showInterstitial place:" + name + ", ad not ready");
        return false;
    }
    // Stamped at the request, so an advert that then fails to display still uses up the place's
    // interval.
    info.lastShowTime = now;
    lastInterstitialTime = now;
    engine::Log::Info("AdsManager showInterstitial place:" + name + " showed");
    currentPlace = place;
    AnalyseManager::Instance()->TrackEvent("WatchISSourceStart",
                                           {{"name", AnalyticsName(place)}, {"game", AppConstant::CurrentGameName}});
    interstitialFinishAction = std::move(endCallback);
    enabledInterstitialAd = false;
    // A show that raises comes back at once as a failed display (MaxManager),
    // which ends this request before the call returns.
    max->ShowInterstitial("default");
    return true;
}

void AdsManager::RunFinishAction() {
    // Taken first: the action may ask for the next advert.
    if (auto action = std::move(interstitialFinishAction)) {
        // A moved-from `std::function` has an unspecified state, so it is emptied explicitly
        // before the action runs.
        interstitialFinishAction = nullptr;
        action();
    }
}

void AdsManager::OnAdFinished(const engine::AdInfo& info) {
    if (adListener) adListener->OnInterstitialAdEnd(info.networkName);
    PlayerMan::Instance()->AddInterstitialAdCount();
    // Runs while `enabledInterstitialAd` is still false, so an interstitial asked for inside the
    // action is normally refused.
    RunFinishAction();
    // Restarts the interval from the end of the advert; otherwise a 30 s advert would use up a 30
    // s interval by itself.
    SetInterstitialShowed(currentPlace);
    AnalyseManager::Instance()->TrackEvent("WatchISSourceEnd",
                                           {{"name", AnalyticsName(currentPlace)}, {"game", AppConstant::CurrentGameName}});
    enabledInterstitialAd = true;
    ResumeAudio();
}

// Ends the request for the caller as a finished advert would, but adds nothing to the player's
// count and sends no end event.
void AdsManager::OnAdFailDisplay(const engine::AdInfo& info) {
    if (adListener) adListener->OnInterstitialAdEnd(info.networkName);
    RunFinishAction();
    enabledInterstitialAd = true;
    ResumeAudio();
}

// --- rewarded videos ----------------------------------------------------------

bool AdsManager::IsRewardVideoReady() const { return MaxManager::Instance()->IsRewardedReady(); }

void AdsManager::ShowRewardVideoAd(const std::string& placement) {
    auto* max = MaxManager::Instance();
    // With no video ready nothing happens and the listener is not told, so callers should ask
    // `IsRewardVideoReady` first.
    if (!max->IsRewardedReady()) return;
    enabledInterstitialAd = false;
    engine::Ref<AdsManager> self(this);
    max->ShowRewardedVideo(
        [self](bool isRewarded) {
            if (auto* s = self.get()) s->OnVideoAdFinished(isRewarded);
        },
        placement);
}

void AdsManager::OnShowVideoAdBegin() {
    engine::Log::Info("AdsManager OnShowVideoAdBegin");
    if (adListener) {
        engine::Log::Info("AdsManager OnShowVideoAdBegin 2");
        adListener->OnShowVideoAdBegin();
    }
    PauseAudio();
}

void AdsManager::OnVideoAdFinished(bool isRewarded) {
    engine::Log::Info("NativeCallBack OnVideoAdFinished");
    if (adListener) adListener->OnRewardedVideoFinished(isRewarded);
    if (isRewarded) {
        // Only the count is handled here; `OnShowVideoAdEnd` lifts the block and brings the music
        // back when the dismissal arrives.
        PlayerMan::Instance()->AddRewardedAdCount();
        return;
    }
    // The adapter answers false only for a video that never played: no
    // dismissal follows, so the request ends here as a dismissal would end it
    // for the caller, without the cool-down of a watched video.
    if (adListener) adListener->OnShowVideoAdEnd();
    enabledInterstitialAd = true;
    ResumeAudio();
}

void AdsManager::OnShowVideoAdEnd() {
    engine::Log::Info("AdsManager OnShowVideoAdEnd");
    if (adListener) adListener->OnShowVideoAdEnd();
    enabledInterstitialAd = true;
    // A video dismissed at 100 s keeps interstitials away until 110 s.
    DisableInterstitialWithTime(kAfterRewardedSeconds);
    lastRewardedTime = Now();
    ResumeAudio();
}

// --- audio around full-screen adverts -------------------------------------------

void AdsManager::PauseAudio() {
    // Becomes true only if music was on, so `ResumeAudio` does not start it for a player who had
    // it off. Stopped effects are not brought back.
    canResumeMusic = false;
    auto* audio = AudioPlayer::Instance();
    if (audio->IsEffectOn()) audio->StopAllEffects();
    if (audio->IsMusicOn()) {
        canResumeMusic = true;
        audio->PauseMusics();
    }
}

void AdsManager::ResumeAudio() {
    if (canResumeMusic) AudioPlayer::Instance()->ResumeMusics();
    // Cleared so that a second ending, or a failure before anything was paused, resumes nothing.
    canResumeMusic = false;
}
