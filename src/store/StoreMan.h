#pragma once
#include "core/SceneSingleton.h"

#include <functional>
#include <string>

// Interim: rewarded videos arrive with the store; until then every request is
// refused, once, with false.
class StoreMan : public SceneSingleton<StoreMan> {
public:
    void Init() {}
    void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> callback) {
        if (callback) callback(false);
    }
};
