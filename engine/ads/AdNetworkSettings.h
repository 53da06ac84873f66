#pragma once
#include <map>
#include <string>

namespace engine {

// How the desktop advert network behaves (docs/ads.md): read from
// AdNetwork.json, then changed by `--ads KEY=VALUE` on the command line.
struct AdNetworkSettings {
    double interstitialFill = 1.0;  // chance that a load fills, 0..1
    double rewardedFill = 1.0;
    double bannerFill = 1.0;
    double loadSeconds = 0.5;            // game time from a load to its answer
    double displayFailureRate = 0.0;     // chance that a show fails to display, 0..1
    int initFailures = 0;                // the first N initialisations fail
    double interstitialCloseSeconds = 5.0;  // until the interstitial's close button works
    double rewardedSeconds = 15.0;          // the rewarded video's length
    double revenue = 0.0025;                // simulated revenue of one impression
    long long seed = 1;
    std::string showRaises = "none";        // none, interstitial, rewarded, all
    // The network's own record of ad units: id -> "interstitial", "rewarded" or "banner".
    std::map<std::string, std::string> adUnits;

    // Sets one value from its text; false with `error` naming the key and its range.
    bool Set(const std::string& key, const std::string& value, std::string& error);
    // "KEY=VALUE", as the command line gives it.
    bool Apply(const std::string& assignment, std::string& error);
    // Reads a settings file's text over the current values; throws AssetError naming the file.
    void Read(const std::string& jsonText, const std::string& file);
    bool ShowRaises(const std::string& format) const { return showRaises == "all" || showRaises == format; }
};

}  // namespace engine
