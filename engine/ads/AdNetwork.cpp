/*
 * Simulates an advert network inside the process: it answers load requests after a delay, with
 * outcomes drawn from a seeded generator, and puts house adverts on screen as UI overlays. Loads
 * and countdowns run on timers started by After, and results go through Post into a queue that
 * DeliverNotices empties from a frame hook. Full-screen adverts go through Load, Show and
 * CloseFullScreen, one on screen at a time, while banners keep their own records and overlay.
 * InitializeSdk must have succeeded by the time a load is answered, and Configure voids pending
 * timers and queued notices.
 */
#include "engine/ads/AdNetwork.h"

#include "engine/ads/HouseAdViews.h"
#include "engine/app/Application.h"
#include "engine/app/FaultGuard.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

#include <cctype>

namespace engine {

namespace {

constexpr const char* kNetworkName = "Vorpane House";

// Checks the form of the key only. The cast matters because isalnum is undefined for a negative
// char.
bool IsSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string FormatTag(const std::string& format) {
    return format == "interstitial" ? "INTER" : format == "rewarded" ? "REWARDED" : "BANNER";
}

}  // namespace

AdNetwork& AdNetwork::Get() {
    static AdNetwork network;
    return network;
}

// The hook is added here and not in Configure, so reconfiguring does not add a second one and
// deliver twice a frame.
AdNetwork::AdNetwork() {
    Application::Get().frameHooks.push_back([] { AdNetwork::Get().DeliverNotices(); });
    Configure(AdNetworkSettings{});
}

// Defaulted here because the header only forward-declares the view classes, and unique_ptr needs
// the complete types to delete them.
AdNetwork::~AdNetwork() = default;

void AdNetwork::Configure(const AdNetworkSettings& settings) {
    // The overlays were registered by raw pointer, so they must be removed before the views are
    // replaced below. Both views are still null when the constructor calls this.
    if (fullScreenView_) EventSystem::RemoveOverlay(fullScreenView_.get());
    if (bannerView_) EventSystem::RemoveOverlay(bannerView_.get());
    settings_ = settings;
    // Reseeding makes runs repeatable: the same seed and the same order of requests give the same
    // fills and display failures.
    rng_.seed(static_cast<unsigned long long>(settings.seed));
    // Timers already started keep the old number and do nothing when they fire.
    ++generation_;
    sdkKey_.clear();
    initialized_ = initializing_ = false;
    initFailuresLeft_ = settings.initFailures;
    verbose_ = true;
    consent_ = ageRestricted_ = doNotSell_ = false;
    userId_.clear();
    units_.clear();
    showing_.reset();
    banners_.clear();
    bannerOnScreen_.clear();
    queue_.clear();
    initialized.Clear();
    interstitial.Clear();
    rewarded.Clear();
    banner.Clear();
    fullScreenView_ = std::make_unique<FullScreenAdView>(*this);
    bannerView_ = std::make_unique<BannerAdView>(*this);
}

void AdNetwork::Post(std::function<void()> notice) { queue_.push_back(std::move(notice)); }

// Runs fn later, unless Configure has been called in between. The generation is captured by value
// now and compared with the member when the timer fires.
void AdNetwork::After(double seconds, std::function<void()> fn) {
    int generation = generation_;
    Timeline::Get().After(static_cast<float>(seconds), [this, generation, fn = std::move(fn)] {
        if (generation == generation_) fn();
    });
}

void AdNetwork::DeliverNotices() {
    // Notices raised now may queue more; those wait for the next frame.
    auto batch = std::move(queue_);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly
    // before notices add to it.
    queue_.clear();
    for (auto& notice : batch) {
        // A subscriber that throws loses its own notice only: the rest (a
        // hidden notice a waiting screen needs) still arrive.
        try {
            notice();
        } catch (const std::exception& e) {
            FaultGuard::Report("advert notice", e);
        }
    }
}

bool AdNetwork::Draw(double chance) {
    // Keeps the top 53 of 64 random bits and scales them by 2^-53, so u lies in [0, 1). A chance
    // of 1 therefore always succeeds and a chance of 0 never does.
    double u = static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0);
    return u < chance;
}

double AdNetwork::Fill(const std::string& format) const {
    if (format == "interstitial") return settings_.interstitialFill;
    if (format == "rewarded") return settings_.rewardedFill;
    return settings_.bannerFill;
}

AdInfo AdNetwork::MakeInfo(const std::string& adUnit, const std::string& format, const std::string& placement) {
    AdInfo info;
    info.adUnitIdentifier = adUnit;
    info.format = FormatTag(format);
    info.networkName = kNetworkName;
    info.placement = placement;
    info.revenue = settings_.revenue;
    return info;
}

// --- start-up ---------------------------------------------------------------

void AdNetwork::SetSdkKey(const std::string& key) { sdkKey_ = key; }

// Does nothing while an attempt is running or after one has worked; after a failure it may be
// called again. The key is read when the delay ends, so one set during the wait still counts.
void AdNetwork::InitializeSdk() {
    if (initialized_ || initializing_) return;
    initializing_ = true;
    After(settings_.loadSeconds, [this] {
        initializing_ = false;
        // The counter is tested before it is lowered: with initFailures at 2, attempts one and two
        // fail and leave 1 and then 0, and the third succeeds if the key has the right form.
        bool ok = IsSdkKey(sdkKey_) && initFailuresLeft_ <= 0;
        if (!ok) {
            if (initFailuresLeft_ > 0) --initFailuresLeft_;
            // A well-formed key here means that the failure came from the counter.
            Log::Warning(IsSdkKey(sdkKey_) ? "ad network: initialisation failed (no connection to the network)"
                                           : "ad network: initialisation failed: the SDK key is not 86 letters, digits or underscores");
        }
        initialized_ = ok;
        Post([this, ok] { initialized.Raise(ok); });
    });
}

// --- full-screen adverts ----------------------------------------------------

void AdNetwork::LoadInterstitial(const std::string& adUnit) { Load(adUnit, "interstitial"); }
bool AdNetwork::IsInterstitialReady(const std::string& adUnit) const { return IsReady(adUnit, "interstitial"); }
void AdNetwork::ShowInterstitial(const std::string& adUnit, const std::string& placement) {
    Show(adUnit, placement, "interstitial");
}
void AdNetwork::LoadRewardedAd(const std::string& adUnit) { Load(adUnit, "rewarded"); }
bool AdNetwork::IsRewardedAdReady(const std::string& adUnit) const { return IsReady(adUnit, "rewarded"); }
void AdNetwork::ShowRewardedAd(const std::string& adUnit, const std::string& placement) { Show(adUnit, placement, "rewarded"); }

// Sums over formats, since one id can have both an "interstitial:id" and a "rewarded:id" entry.
// Cutting at the first colon is enough because the format names contain none.
int AdNetwork::LoadRequests(const std::string& adUnit) const {
    int n = 0;
    for (const auto& [key, unit] : units_)
        if (key.substr(key.find(':') + 1) == adUnit) n += unit.loadRequests;
    return n;
}

bool AdNetwork::IsReady(const std::string& adUnit, const std::string& format) const {
    auto it = units_.find(format + ":" + adUnit);
    return it != units_.end() && it->second.format == format && it->second.loaded;
}

// Starts a load for one format of an ad unit and answers it after loadSeconds with either a loaded
// or a loadFailed notice.
void AdNetwork::Load(const std::string& adUnit, const std::string& format) {
    const std::string key = format + ":" + adUnit;
    Unit& unit = units_[key];
    unit.format = format;
    ++unit.loadRequests;
    // The request is counted above even when it is ignored here. A repeated call while loading or
    // loaded gets no notice of its own.
    if (unit.loading || unit.loaded) return;
    unit.loading = true;
    int serial = ++unit.serial;
    After(settings_.loadSeconds, [this, adUnit, format, key, serial] {
        Unit& u = units_[key];
        if (u.serial != serial) return;
        u.loading = false;
        AdError error;
        auto known = settings_.adUnits.find(adUnit);
        // The checks stop at the first failure, so Draw takes a number from the generator only for
        // an initialised network and a known unit of the right format. Reordering them would
        // change the outcomes that a given seed produces.
        if (!initialized_) error = {-1, "the SDK is not initialised"};
        else if (known == settings_.adUnits.end() || known->second != format)
            error = {-5603, "unknown " + format + " ad unit " + adUnit};
        else if (!Draw(Fill(format))) error = {204, "no fill"};
        // An empty message stands for success, so each failure above must set a text.
        if (!error.message.empty()) {
            if (verbose_) Log::Info("ad network: " + format + " " + adUnit + " load failed: " + error.message);
            Post([this, adUnit, format, error] { NoticesOf(format).loadFailed.Raise(adUnit, error); });
            return;
        }
        if (verbose_) Log::Info("ad network: " + format + " " + adUnit + " loaded");
        u.loaded = true;
        u.info = MakeInfo(adUnit, format, "");
        AdInfo info = u.info;
        Post([this, adUnit, format, info] { NoticesOf(format).loaded.Raise(adUnit, info); });
    });
}

// Puts a loaded advert on screen, or queues a displayFailed notice saying why not. The configured
// throw comes first and leaves the loaded advert and the generator untouched.
void AdNetwork::Show(const std::string& adUnit, const std::string& placement, const std::string& format) {
    if (settings_.ShowRaises(format))
        throw AdShowError("ad network: showing a " + format + " advert was refused (showRaises=" + settings_.showRaises + ")");
    AdInfo info = MakeInfo(adUnit, format, placement);
    auto failDisplay = [&](AdError error) {
        Post([this, adUnit, format, error, info] { NoticesOf(format).displayFailed.Raise(adUnit, error, info); });
    };
    if (!IsReady(adUnit, format)) return failDisplay({-24, "no " + format + " advert is loaded for " + adUnit});
    // Refused before the loaded flag is cleared, so this advert can still be shown once the
    // current one closes.
    if (showing_) return failDisplay({-23, "another advert is on screen"});
    // Cleared before the draw, so an advert that fails to display is used up as well and the unit
    // needs a new load.
    units_[format + ":" + adUnit].loaded = false;
    if (Draw(settings_.displayFailureRate)) return failDisplay({-4205, "the advert failed to display"});

    showing_ = std::make_unique<Showing>();
    showing_->adUnit = adUnit;
    showing_->format = format;
    showing_->info = info;
    showing_->startedAt = Time::time();
    showing_->closable = format == "rewarded";  // closing a video early is allowed, it earns nothing
    // Identifies this showing to its timers. If video 3 is closed early and advert 4 opens, the
    // timer of 3 finds serial 4 and leaves it alone.
    int serial = showing_->serial = ++showSerial_;
    EventSystem::AddOverlay(fullScreenView_.get());
    Log::Info("ad network: showing " + format + " " + adUnit + " at " + placement);
    // Both are raised from one queue entry, so displayed comes before revenuePaid within the same
    // delivery.
    Post([this, adUnit, format, info] {
        NoticesOf(format).displayed.Raise(adUnit, info);
        NoticesOf(format).revenuePaid.Raise(adUnit, info);
    });
    if (format == "interstitial") {
        After(settings_.interstitialCloseSeconds, [this, serial] {
            if (showing_ && showing_->serial == serial) showing_->closable = true;
        });
    } else {
        // The reward is queued when the video reaches its length, not when it is closed. Closing
        // earlier resets showing_, so the check below fails and no reward is given.
        After(settings_.rewardedSeconds, [this, serial, adUnit, info] {
            if (!showing_ || showing_->serial != serial) return;
            showing_->watched = true;
            Post([this, adUnit, info] { rewarded.rewardReceived.Raise(adUnit, AdReward{}, info); });
        });
    }
}

std::string AdNetwork::FullScreenFormat() const { return showing_ ? showing_->format : ""; }
bool AdNetwork::CanCloseFullScreen() const { return showing_ && showing_->closable; }
bool AdNetwork::FullScreenWatchedToEnd() const { return showing_ && showing_->watched; }

// Counts down to the end of a video or to the moment an interstitial can be closed. A 15 second
// video started at time 10 has 13 seconds left at time 12; the result stays at 0 once the length
// has passed.
double AdNetwork::FullScreenSecondsLeft() const {
    if (!showing_) return 0.0;
    double length = showing_->format == "rewarded" ? settings_.rewardedSeconds : settings_.interstitialCloseSeconds;
    return std::max(0.0, length - (Time::time() - showing_->startedAt));
}

bool AdNetwork::CloseFullScreen() {
    if (!CanCloseFullScreen()) return false;
    EndFullScreen();
    return true;
}

// Needs an advert on screen, which CloseFullScreen has checked. The fields are copied first
// because the reset destroys them and the notice still needs them.
void AdNetwork::EndFullScreen() {
    std::string adUnit = showing_->adUnit, format = showing_->format;
    AdInfo info = showing_->info;
    showing_.reset();
    EventSystem::RemoveOverlay(fullScreenView_.get());
    Log::Info("ad network: closed " + format + " " + adUnit);
    Post([this, adUnit, format, info] { NoticesOf(format).hidden.Raise(adUnit, info); });
}

// A click leaves the advert on screen and queues a clicked notice each time.
void AdNetwork::ClickFullScreen() {
    if (!showing_) return;
    std::string adUnit = showing_->adUnit, format = showing_->format;
    AdInfo info = showing_->info;
    Log::Info("ad network: clicked " + format + " " + adUnit);
    Post([this, adUnit, format, info] { NoticesOf(format).clicked.Raise(adUnit, info); });
}

// --- banners ----------------------------------------------------------------

void AdNetwork::CreateBanner(const std::string& adUnit, BannerPosition position) {
    // Reuses an existing entry, so a width, colour or extra parameter set earlier is kept.
    Banner& b = banners_[adUnit];
    b.created = true;
    b.position = position;
    LoadBanner(adUnit);
}

// Unlike Load, this has no guard against repeats: each call gets its own answer. A failed answer
// leaves the loaded flag as it was, so a banner loaded before can still be shown.
void AdNetwork::LoadBanner(const std::string& adUnit) {
    int generation = generation_;
    After(settings_.loadSeconds, [this, adUnit, generation] {
        if (generation != generation_) return;
        Banner& b = banners_[adUnit];
        AdError error;
        auto known = settings_.adUnits.find(adUnit);
        if (!initialized_) error = {-1, "the SDK is not initialised"};
        else if (known == settings_.adUnits.end() || known->second != "banner")
            error = {-5603, "unknown banner ad unit " + adUnit};
        else if (!Draw(settings_.bannerFill)) error = {204, "no fill"};
        if (!error.message.empty()) {
            Post([this, adUnit, error] { banner.loadFailed.Raise(adUnit, error); });
            return;
        }
        b.loaded = true;
        b.info = MakeInfo(adUnit, "banner", "");
        AdInfo info = b.info;
        Post([this, adUnit, info] { banner.loaded.Raise(adUnit, info); });
    });
}

// The setters add an entry if the unit has none. Such an entry is not marked created, so
// ShowBanner ignores it until CreateBanner has run.
void AdNetwork::SetBannerWidth(const std::string& adUnit, float width) { banners_[adUnit].width = width; }
void AdNetwork::SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) {
    banners_[adUnit].extras[key] = value;
}
void AdNetwork::SetBannerBackgroundColor(const std::string& adUnit, glm::vec4 color) { banners_[adUnit].background = color; }

void AdNetwork::ShowBanner(const std::string& adUnit) {
    Banner& b = banners_[adUnit];
    // Ignored without a notice if the load has not been answered yet, so a caller should wait for
    // the loaded notice.
    if (!b.created || !b.loaded || b.showing) return;
    b.showing = true;
    bannerOnScreen_ = adUnit;
    EventSystem::AddOverlay(bannerView_.get());
    AdInfo info = b.info;
    // Revenue is reported per showing: hiding a banner and showing it again queues another notice,
    // with no new load needed.
    Post([this, adUnit, info] { banner.revenuePaid.Raise(adUnit, info); });
}

void AdNetwork::HideBanner(const std::string& adUnit) {
    auto it = banners_.find(adUnit);
    if (it == banners_.end() || !it->second.showing) return;
    it->second.showing = false;
    // If a later ShowBanner has put another unit on screen, the shared overlay must stay up for
    // that one.
    if (bannerOnScreen_ == adUnit) {
        bannerOnScreen_.clear();
        EventSystem::RemoveOverlay(bannerView_.get());
    }
}

void AdNetwork::UpdateBannerPosition(const std::string& adUnit, BannerPosition position) {
    banners_[adUnit].position = position;
}

bool AdNetwork::IsTablet() const { return Screen::IsTabletAspect(); }
bool AdNetwork::BannerShowing() const { return !bannerOnScreen_.empty(); }

// The lookup falls back to the defaults of a new Banner when the current id has no entry, and so
// does bannerWidth.
BannerPosition AdNetwork::bannerPosition() const {
    auto it = banners_.find(bannerOnScreen_);
    return it == banners_.end() ? BannerPosition::BottomCenter : it->second.position;
}

float AdNetwork::bannerWidth() const {
    auto it = banners_.find(bannerOnScreen_);
    return it == banners_.end() ? 320.f : it->second.width;
}

void AdNetwork::ClickBanner() {
    auto it = banners_.find(bannerOnScreen_);
    if (it == banners_.end()) return;
    std::string adUnit = it->first;
    AdInfo info = it->second.info;
    Log::Info("ad network: clicked banner " + adUnit);
    Post([this, adUnit, info] { banner.clicked.Raise(adUnit, info); });
}

}  // namespace engine
