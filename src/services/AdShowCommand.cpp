/*
 * Adds a script command that starts the mediation adapter if needed, then holds the script until
 * an advert of the named format is ready and shows it. It goes to the adapter directly, so the
 * pacing rules of `AdsManager` do not apply.
 */
#include "services/AdShowCommand.h"

#include "engine/app/ScriptRunner.h"
#include "engine/log/Log.h"
#include "progression/AppConstant.h"
#include "services/MaxManager.h"

#include <string>
#include <vector>

namespace {

bool CheckFormat(const std::vector<std::string>& args, std::string& error) {
    if (args.size() == 1 && (args[0] == "interstitial" || args[0] == "rewarded" || args[0] == "banner")) return true;
    error = "ad-show interstitial|rewarded|banner";
    return false;
}

bool Show(const std::vector<std::string>& args, const std::string&, std::string& error) {
    if (!CheckFormat(args, error)) return false;
    auto* max = MaxManager::Instance();
    // An empty id means the adapter has not been started. `AdsManager::Init` makes the same test,
    // so whichever runs first starts it.
    if (max->interstitialAdsId.empty())
        max->Init(AppConstant::BannerAdUnit, AppConstant::InterstitialAdUnit, AppConstant::RewardedAdUnit);
    std::string format = args[0];
    // Waits for the advert to load, then shows it.
    engine::ScriptRunner::HoldUntil([format] {
        auto* m = MaxManager::Instance();
        if (format == "interstitial") {
            if (!m->IsInterstitialReady()) return false;
            m->ShowInterstitial("default");
        } else if (format == "rewarded") {
            if (!m->IsRewardedReady()) return false;
            m->ShowRewardedVideo([](bool rewarded) { engine::Log::Info(std::string("ad-show: rewarded ") + (rewarded ? "true" : "false")); },
                                 "Script");
        } else {
            if (!m->IsBannerReady()) return false;
            m->ShowBanner();
        }
        return true;
    });
    return true;
}

}  // namespace

void RegisterAdShowCommand() { engine::ScriptRunner::AddCommand("ad-show", Show, CheckFormat); }
