/*
 * Holds which title is current and spreads that choice to the AppConstant prefixes, the advert
 * interval and analytics. Init starts adverts and reports the login; SelectApp switches titles and
 * raises two counters, one sent by FlushTrackLog, the other used by GetRandomPromCfg to rank the
 * catalogue. Rewarded videos and diamonds are passed through from the store and player singletons
 * while Vorpane is current.
 */
#include "services/AppsMan.h"

#include "core/AudioPlayer.h"
#include "engine/log/Log.h"
#include "profile/PlayerMan.h"
#include "services/AdsManager.h"
#include "services/AnalyseManager.h"
#include "store/StoreMan.h"

#include <algorithm>

void AppsMan::Init() {
    if (inited) return;
    // Set before the calls below, so an Init reached from within them returns at once.
    inited = true;
    AdsManager::Instance()->Init(AppConstant::DefaultAdsInterval);
    AnalyseManager::Instance()->TrackLoginEvent();
    // The studio's server settings: nothing to ask for in this game.
    engine::Log::Info("RequestServerCfg");
}

void AppsMan::SelectApp(AppName appName) {
    auto* audio = AudioPlayer::Instance();
    if (audio->IsMusicPlaying()) audio->StopMusics();
    currentAppName = appName;
    if (appName == AppName::None) {
        AppConstant::GamePrefix = "";
        AppConstant::ScenePrefix = "";
        AppConstant::CurrentGameName = "None";
        // With no title chosen the interval is Vorpane's, and the early return keeps the leave
        // from being counted or reported as an entry.
        AdsManager::Instance()->SetAdInterval(GetAdsInterval(AppName::Vorpane));
        return;
    }
    ++playedCountMap[appName];
    const std::string prefix = GetAppPrefix(appName);
    // A prefix "Abc" gives "Abc/" here and "Abc_" for scenes, while the game name stays "Abc".
    AppConstant::GamePrefix = prefix + "/";
    AppConstant::ScenePrefix = prefix + "_";
    AppConstant::CurrentGameName = prefix;
    AdsManager::Instance()->SetAdInterval(GetAdsInterval(appName));
    ++currentPlayCount;
    AnalyseManager::Instance()->TrackEvent("Common_EnterGame", {{"name", prefix}});
}

int AppsMan::GetAdsInterval(AppName appName) const {
    auto it = adsIntervalMap.find(GetAppPrefix(appName));
    return it != adsIntervalMap.end() ? it->second : AppConstant::DefaultAdsInterval;
}

void AppsMan::FlushTrackLog() {
    if (currentPlayCount == 0) return;
    AnalyseManager::Instance()->TrackEvent("Common_PlayCount", {{"count", std::to_string(currentPlayCount)}});
    // Reset after sending, so the next flush reports only entries made since this one, and sends
    // nothing if there were none.
    currentPlayCount = 0;
}

void AppsMan::LogAppAction(const std::string& eventName, AppName appName) {
    AnalyseManager::Instance()->TrackEvent(eventName, {{"name", GetAppPrefix(appName)}});
}

void AppsMan::CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> resultAction) {
    if (currentAppName != AppName::Vorpane) return;
    StoreMan::Instance()->CheckAndShowRewardVideo(rewardName, std::move(resultAction));
}

int AppsMan::GetDiamonds() const {
    return currentAppName == AppName::Vorpane ? PlayerMan::Instance()->GetDiamonds() : 0;
}

std::optional<PromCfg> AppsMan::GetRandomPromCfg(AppName excludeAppName) {
    auto played = [this](AppName name) {
        auto it = playedCountMap.find(name);
        return it != playedCountMap.end() ? it->second : 0;
    };
    // Three passes narrow the choice: fewest entries, then highest priority among those, then
    // chance. With entries A 2, B 1, C 1 and priorities 9, 3, 5, least is 1, highest is 5 and only
    // C is left; A's priority never counts.
    int least = 10000;
    for (const PromCfg& c : promCfgs)
        if (c.name != excludeAppName) least = std::min(least, played(c.name));
    int highest = 0;
    for (const PromCfg& c : promCfgs)
        if (c.name != excludeAppName && played(c.name) == least) highest = std::max(highest, c.priority);
    std::vector<const PromCfg*> finalists;
    for (const PromCfg& c : promCfgs)
        if (c.name != excludeAppName && played(c.name) == least && c.priority == highest) finalists.push_back(&c);
    // Has to come before the draw: for an empty list size() - 1 would wrap round to a huge index.
    if (finalists.empty()) return std::nullopt;
    std::uniform_int_distribution<size_t> pick(0, finalists.size() - 1);
    return *finalists[pick(rng_)];
}
