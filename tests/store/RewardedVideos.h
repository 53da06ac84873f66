#pragma once
// Rewarded videos for the reward screens' tests: the desktop advert network
// with one-second videos, started as the app shell starts it.
#include "engine/ads/AdNetwork.h"
#include "services/AdNetworkSetup.h"
#include "services/AdsManager.h"
#include "services/MaxManager.h"
#include "store/StoreMan.h"
#include "support/GameHarness.h"

struct RewardedVideos {
    // Returns once a video has loaded.
    static bool Start(GameHarness& game) {
        AdNetworkSetup::commandLine = {"interstitialCloseSeconds=0", "rewardedSeconds=1"};
        AdNetworkSetup::Load();
        AdNetworkSetup::commandLine.clear();
        AdsManager::Instance()->Init(40);
        StoreMan::Instance()->Init();
        auto* max = MaxManager::Instance();
        for (int f = 0; f < 600 && !max->IsRewardedReady(); ++f) game.RunFrames(1);
        return max->IsRewardedReady();
    }
    static bool OnScreen() { return engine::AdNetwork::Get().FullScreenFormat() == "rewarded"; }
    // The video on screen runs `seconds` and is closed; its answer arrives.
    static void CloseAfter(GameHarness& game, float seconds) {
        game.RunSeconds(seconds);
        engine::AdNetwork::Get().CloseFullScreen();
        game.RunSeconds(1.f);
    }
    static void WatchToTheEnd(GameHarness& game) { CloseAfter(game, 1.3f); }
};
