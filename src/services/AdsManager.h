#pragma once
#include "core/SceneSingleton.h"

#include <functional>
#include <string>

enum class AdsPlace { Pass };

// Interim: adverts arrive with the advert work; nothing is shown yet.
class AdsManager : public SceneSingleton<AdsManager> {
public:
    bool ShowInterstitial(AdsPlace place, std::function<void()> onClosed) { return false; }
    void ShowBanner(const std::string& where) {}
    void RemoveBanner(const std::string& where) {}
    void SetAdInterval(int seconds) {}
};
