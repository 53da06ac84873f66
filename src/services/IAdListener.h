#pragma once
#include <string>

// The one listener of advert outcomes (the store rules register themselves).
class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void OnRewardedVideoFinished(bool isRewarded) = 0;
    virtual void OnInterstitialAdEnd(const std::string& channelName) = 0;
    virtual void OnShowVideoAdBegin() = 0;
    virtual void OnShowVideoAdEnd() = 0;
};
