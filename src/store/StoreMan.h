/*
 * Declares a scene singleton that game code calls directly and that the ad service reaches through
 * IAdListener. Its state is what has to survive between asynchronous steps: the name, callback and
 * result of the current video, and the callback of the purchase being granted. Results return
 * through function objects, and an empty one is accepted wherever the caller needs no answer.
 */
#pragma once
#include "core/SceneSingleton.h"
#include "profile/ItemType.h"
#include "progression/ConfigRecords.h"
#include "services/IAdListener.h"

#include <functional>
#include <string>

// The game's economy: rewarded videos and their payout, random diamond and
// multiplier rewards, grants of skins, items and diamonds through the reward
// popup, and the grant of a store entry once it is paid for.
class StoreMan : public SceneSingleton<StoreMan>, public IAdListener {
public:
    using BoolAction = std::function<void(bool)>;
    using IntAction = std::function<void(int)>;
    using Action = std::function<void()>;

    void Init();

    void CheckAndShowRewardVideo(const std::string& rewardName, BoolAction resultAction);
    // For one video the begin event comes first and clears the old result. The finished event may
    // fall on either side of the end event, as long as it arrives before the payout timer fires.
    void OnShowVideoAdBegin() override;
    void OnRewardedVideoFinished(bool rewarded) override;
    void OnShowVideoAdEnd() override;
    void OnInterstitialAdEnd(const std::string&) override {}

    // Both answer with 0 when the video earned nothing, so 0 must not be treated as a drawn value.
    void CheckAndGetRandomDiamonds(const std::string& watchName, IntAction callback);
    void CheckAndGetRandomMulti(const std::string& name, IntAction callback);

    void ClaimSkin(const SkinConfigPtr& skinCfg, ItemType kind);
    void ClaimSkin(int skinId, ItemType kind);
    void OnRandomSkinOwned(const SkinConfigPtr& skinCfg, int unlockDiamonds, ItemType kind);

    void PopupRewardItemDlg(const ItemConfig& itemCfg, const std::string& rewardName, Action callback);
    void ClaimItemReward(const ItemConfig& itemCfg, const std::string& rewardName, Action callback);
    void ClaimBoxReward(const BoxConfig& boxConfig);
    void ShowDiamondsDlg(int count, Action end);
    void ShowGetProItemDlg(ItemType type, int count, Action end);

    // Gives null when the store table has no entry of this type.
    StoreConfigPtr GetStoreConfigByType(StoreType type) const;
    void Purchase(const std::string& productId, BoolAction endAction);

    // Read by tests.
    const std::string& rewardVideoName() const { return rewardVideoName_; }
    bool isRewarded() const { return isRewarded_; }
    bool isWaitingForVideo() const { return static_cast<bool>(watchAdsAction_); }

private:
    void PayOut();
    void GrantPurchase(const StoreConfigPtr& entry, BoolAction endAction);
    void GrantRemoveAds(Action end);
    void EndPurchase();

    std::string rewardVideoName_;
    // Empty while nobody waits; a rewarded video then pays the default diamonds.
    BoolAction watchAdsAction_;
    bool isRewarded_ = false;
    // Filled by GrantPurchase, then emptied and called with true by EndPurchase.
    BoolAction purchaseEndAction_;
};
