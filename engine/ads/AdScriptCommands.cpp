/*
 * Lets a script drive and check the adverts on screen through AdNetwork. Commands that cannot
 * apply fail at once with a message in error; the two waiting ones hand ScriptRunner a condition
 * that also closes the advert, and return true before that has happened. RegisterAdScriptCommands
 * ties each name to its action and its argument check, and must run before scripts can use them.
 */
#include "engine/ads/AdScriptCommands.h"

#include "engine/ads/AdNetwork.h"
#include "engine/app/ScriptRunner.h"

namespace engine {

namespace {

using Args = std::vector<std::string>;

bool NoArguments(const Args& args, std::string& error) {
    if (args.empty()) return true;
    error = "takes no arguments";
    return false;
}

bool NeedsFullScreenAd(std::string& error) {
    if (!AdNetwork::Get().FullScreenFormat().empty()) return true;
    error = "no full-screen advert is on screen";
    return false;
}

// Waits for the advert's end (a rewarded video's full length, an
// interstitial's close time), then closes it.
bool Watch(const Args&, const std::string&, std::string& error) {
    if (!NeedsFullScreenAd(error)) return false;
    // The condition acts as well as tests: it asks for the close only once the advert has ended,
    // and a refused close keeps the script held. An advert that has gone by other means ends the
    // wait too.
    ScriptRunner::HoldUntil([] {
        auto& ads = AdNetwork::Get();
        if (ads.FullScreenFormat().empty()) return true;
        bool ended = ads.FullScreenFormat() == "rewarded" ? ads.FullScreenWatchedToEnd() : ads.CanCloseFullScreen();
        return ended && ads.CloseFullScreen();
    });
    return true;
}

bool Close(const Args&, const std::string&, std::string& error) {
    if (!NeedsFullScreenAd(error)) return false;
    if (AdNetwork::Get().CloseFullScreen()) return true;
    error = "the advert cannot be closed yet";
    return false;
}

bool CloseWhenAllowed(const Args&, const std::string&, std::string& error) {
    if (!NeedsFullScreenAd(error)) return false;
    // Unlike ad-close, a refusal is no error here: the close is tried again until it succeeds or
    // the advert is gone.
    ScriptRunner::HoldUntil([] {
        auto& ads = AdNetwork::Get();
        return ads.FullScreenFormat().empty() || ads.CloseFullScreen();
    });
    return true;
}

// A full-screen advert takes the click even when a banner is showing, since it covers the banner.
bool Click(const Args&, const std::string&, std::string& error) {
    auto& ads = AdNetwork::Get();
    if (!ads.FullScreenFormat().empty()) ads.ClickFullScreen();
    else if (ads.BannerShowing()) ads.ClickBanner();
    else {
        error = "no advert is on screen";
        return false;
    }
    return true;
}

bool CheckExpect(const Args& args, std::string& error) {
    if (args.size() == 1 && (args[0] == "interstitial" || args[0] == "rewarded" || args[0] == "banner" || args[0] == "none"))
        return true;
    error = "expect-ad interstitial|rewarded|banner|none";
    return false;
}

bool Expect(const Args& args, const std::string&, std::string& error) {
    // Checked here too, because args[0] is read below.
    if (!CheckExpect(args, error)) return false;
    auto& ads = AdNetwork::Get();
    std::string full = ads.FullScreenFormat();
    // Only for the message, and it names the full-screen advert first. With just a banner up,
    // "none" passes, while "interstitial" fails with "expected interstitial, the screen shows
    // banner".
    std::string seen = !full.empty() ? full : ads.BannerShowing() ? "banner" : "none";
    // "none": no full-screen advert; a banner may stay, as it does across screens.
    bool ok = args[0] == "banner" ? ads.BannerShowing() : args[0] == "none" ? full.empty() : full == args[0];
    if (!ok) error = "expected " + args[0] + ", the screen shows " + seen;
    return ok;
}

}  // namespace

void RegisterAdScriptCommands() {
    ScriptRunner::AddCommand("ad-watch", Watch, NoArguments);
    ScriptRunner::AddCommand("ad-close", Close, NoArguments);
    ScriptRunner::AddCommand("ad-close-when-allowed", CloseWhenAllowed, NoArguments);
    ScriptRunner::AddCommand("ad-click", Click, NoArguments);
    ScriptRunner::AddCommand("expect-ad", Expect, CheckExpect);
}

}  // namespace engine
