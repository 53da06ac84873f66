/*
 * Carries the economy's flows from a request, through a video, popup or payment, to a change in
 * the player's profile. A rewarded video parks the caller's callback in watchAdsAction_, the ad
 * events set isRewarded_, and a short timer after the video ends decides the answer. Random
 * rewards are drawn first and wrapped around that same path. A purchase runs from the store table
 * through PaymentProvider to GrantPurchase, and its callback waits in purchaseEndAction_ until the
 * last popup is done. Init has to run before the first video so that ad events arrive here.
 */
#include "store/StoreMan.h"

#include "engine/i18n/Localization.h"
#include "core/NoticeComponent.h"
#include "core/Utils.h"
#include "engine/log/Log.h"
#include "engine/payments/PaymentProvider.h"
#include "engine/tween/Tween.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "progression/Constant.h"
#include "progression/GameMan.h"
#include "services/AdsManager.h"
#include "services/AnalyseManager.h"
#include "store/GetItemComponent.h"
#include "store/LuckySpinComponent.h"

namespace {

// The payout report may come a little after the video has closed.
constexpr float kPayoutWaitSeconds = 0.5f;
// Paid when a video earns its reward while no callback is waiting; the popup then reads "+50".
constexpr int kDefaultVideoDiamonds = 50;

// Suffix for the analytics event names: a claimed EGG_SKIN is tracked as "ClaimSkinEgg" or
// "RandomGetSkinEgg". A kind that is no skin gives "None".
const char* KindName(ItemType kind) {
    switch (kind) {
        case ItemType::SKIN: return "Bird";
        case ItemType::EGG_SKIN: return "Egg";
        case ItemType::WALL_SKIN: return "Wall";
        default: return "None";
    }
}

// ClaimItemReward relies on this to read an item's extra field as a skin id. A new skin kind has
// to be added here, in KindName and in the switch of ClaimBoxReward.
bool IsSkinKind(ItemType type) {
    return type == ItemType::SKIN || type == ItemType::EGG_SKIN || type == ItemType::WALL_SKIN;
}

std::string Plus(int count) { return "+" + std::to_string(count); }

void Track(const std::string& name, const TrackValues& values) { AnalyseManager::Instance()->TrackEvent(name, values); }

// The store entry types whose purchase grants something.
bool HasGrant(StoreType type) {
    // Keep this in step with the switch in GrantPurchase: a type listed here without a case there
    // would be charged, grant nothing and leave its end action waiting.
    return type == StoreType::RemoveAds || type == StoreType::SpecialOffer || type == StoreType::Diamonds;
}

}  // namespace

void StoreMan::Init() { AdsManager::Instance()->SetAdListener(this); }

// --- rewarded videos -----------------------------------------------------------

void StoreMan::CheckAndShowRewardVideo(const std::string& rewardName, BoolAction resultAction) {
    // Kept for PayOut, which runs after the video and reports this name as its source.
    rewardVideoName_ = rewardName;
    auto* ads = AdsManager::Instance();
    if (!ads->IsRewardVideoReady()) {
        Track("WatchRVRate", {{"result", "fail"}});
        // With no video ready the caller is answered before this method returns, so callers must
        // have their own state set up before they call.
        if (resultAction) resultAction(false);
        return;
    }
    Track("WatchRVRate", {{"result", "win"}});
    // Stored before the ad is shown, so even an ad that ended during the call would find it.
    watchAdsAction_ = std::move(resultAction);
    ads->ShowRewardVideoAd(rewardName);
}

// Clears the result of the previous video so that it cannot pay for this one.
void StoreMan::OnShowVideoAdBegin() { isRewarded_ = false; }

// Only records the result. Paying is left to the timer in OnShowVideoAdEnd, so this may arrive
// before the video closes or shortly after.
void StoreMan::OnRewardedVideoFinished(bool rewarded) { isRewarded_ = rewarded; }

void StoreMan::OnShowVideoAdEnd() {
    // The flag is read when the timer fires, not when the video closes: a report that comes 0.3
    // seconds after closing still pays, one that comes after 0.5 seconds is too late for this
    // check.
    engine::Timeline::Get().After(
        kPayoutWaitSeconds,
        [this] {
            if (isRewarded_) {
                // Cleared before paying, so one report pays once.
                isRewarded_ = false;
                PayOut();
            } else if (watchAdsAction_) {
                // Moved out and cleared before the call, because the action may start another
                // video, which stores its own callback in the same field. Clearing it afterwards
                // would wipe that new one.
                BoolAction action = std::move(watchAdsAction_);
                watchAdsAction_ = nullptr;
                action(false);
            }
        },
        gameObject());
}

// Reached only once a reward is confirmed. The video is tracked and counted first, on both ways
// out, and then either the waiting callback gets true or the default diamonds are offered.
void StoreMan::PayOut() {
    TrackValues values = {{"name", rewardVideoName_}, {"game", AppConstant::CurrentGameName}};
    auto* pm = PlayerMan::Instance();
    // A test group is reported only when the player has one: group "b" is sent as "g-b", an empty
    // group adds no value at all.
    if (std::string g = pm->GetRealGroup(ABTestType::Level); !g.empty()) values.emplace_back("ABLevel", "g-" + g);
    if (std::string g = pm->GetRealGroup(ABTestType::ManRange); !g.empty()) values.emplace_back("ManRange", "g-" + g);
    Track("WatchRVSource", values);
    pm->AddRewardedAdCount();
    if (watchAdsAction_) {
        BoolAction action = std::move(watchAdsAction_);
        watchAdsAction_ = nullptr;
        action(true);
        return;
    }
    // Nobody asked for a reward: the video pays the store's own.
    GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("UI", "carrot"), Plus(kDefaultVideoDiamonds), [](bool) {
        PlayerMan::Instance()->AddDiamonds(kDefaultVideoDiamonds, "video", "", 0, true);
    });
}

// --- random rewards --------------------------------------------------------------

void StoreMan::CheckAndGetRandomDiamonds(const std::string& watchName, IntAction callback) {
    // Drawn before the video, so the spin only shows what was already decided.
    int amount = GameMan::Instance()->GetDiamondsMulti();
    // The callback gets 0 when the video earned nothing, otherwise the drawn amount. This method
    // does not add the diamonds to the balance itself; it only reports how many there are.
    CheckAndShowRewardVideo(watchName, [amount, callback](bool ok) {
        if (!ok) {
            if (callback) callback(0);
            return;
        }
        // Each step is opened from the end of the one before: spin, reward popup, callback. A
        // drawn amount of 80 goes to the spin as 80, shows as "+80" and reaches the callback as
        // 80.
        LuckySpinComponent::CreateAndPop(amount, Constant::MultiDiamondsRange, [amount, callback] {
            GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("UI", "diamond"), Plus(amount), [amount, callback](bool) {
                if (callback) callback(amount);
            });
        });
    });
}

// Same path as CheckAndGetRandomDiamonds without the reward popup: the multiplier goes to the
// callback straight after the spin, and 0 means that the video earned nothing.
void StoreMan::CheckAndGetRandomMulti(const std::string& name, IntAction callback) {
    int multi = GameMan::Instance()->GetPassWinMulti();
    CheckAndShowRewardVideo(name, [multi, callback](bool ok) {
        if (!ok) {
            if (callback) callback(0);
            return;
        }
        LuckySpinComponent::CreateAndPop(multi, Constant::MultiClaimRange, [multi, callback] {
            if (callback) callback(multi);
        });
    });
}

// --- skins -----------------------------------------------------------------------

void StoreMan::ClaimSkin(const SkinConfigPtr& skinCfg, ItemType kind) {
    // A box reward passes its config pointer straight in, so null is handled here: it is logged
    // and the profile stays as it was.
    if (!skinCfg) {
        engine::Log::Info("StoreMan ClaimSkin: no skin given");
        return;
    }
    ClaimSkin(skinCfg->id, kind);
}

// Claiming also puts the skin on, so the player's former choice for that kind is replaced.
void StoreMan::ClaimSkin(int skinId, ItemType kind) {
    auto* pm = PlayerMan::Instance();
    pm->SetClaimedSkin(skinId, kind);
    pm->SetCurrentSkinId(skinId, kind, true);
    Track(std::string("ClaimSkin") + KindName(kind), {{"skinId", std::to_string(skinId)}});
}

void StoreMan::OnRandomSkinOwned(const SkinConfigPtr& skinCfg, int unlockDiamonds, ItemType kind) {
    if (!skinCfg) {
        engine::Log::Info("StoreMan OnRandomSkinOwned: no skin given");
        return;
    }
    auto* pm = PlayerMan::Instance();
    pm->SetClaimedSkin(skinCfg->id, kind);
    pm->SetCurrentSkinId(skinCfg->id, kind, true);
    // Callers pass the price as a positive number and the sign is turned here: a price of 200 is
    // booked as -200. This charge is what sets the method apart from ClaimSkin.
    pm->AddDiamonds(-unlockDiamonds, "random_skin", "skin", 1, false);
    Track(std::string("RandomGetSkin") + KindName(kind), {{"skinId", std::to_string(skinCfg->id)}});
}

// --- item and diamond rewards ------------------------------------------------------

void StoreMan::PopupRewardItemDlg(const ItemConfig& itemCfg, const std::string& rewardName, Action callback) {
    // The item, name and callback are captured by value, since the caller's references may be gone
    // when the popup answers. Nothing is granted until then.
    GetItemComponent::CreateAndPop(itemCfg.GetSprite(), "+" + Utils::GetCommaNum(itemCfg.count, false),
                                   [itemCfg, rewardName, callback](bool) {
                                       StoreMan::Instance()->ClaimItemReward(itemCfg, rewardName, callback);
                                   });
}

void StoreMan::ClaimItemReward(const ItemConfig& itemCfg, const std::string& rewardName, Action callback) {
    auto* pm = PlayerMan::Instance();
    // A skin is named by its id in extra and its count is not used here, while diamonds and items
    // go by count.
    if (IsSkinKind(itemCfg.type)) ClaimSkin(itemCfg.extra, itemCfg.type);
    else if (itemCfg.type == ItemType::DIAMOND) pm->AddDiamonds(itemCfg.count, rewardName, "", 0, true);
    else if (itemCfg.type == ItemType::HINT || itemCfg.type == ItemType::REMEMBER) pm->AddItem(itemCfg.type, itemCfg.count);
    // Runs after the grant, so a caller that reads the profile in its callback sees the new state.
    if (callback) callback();
}

// Grants at once, without a popup. Skins go through the overload that takes a config pointer and
// so tolerate a box without a skin.
void StoreMan::ClaimBoxReward(const BoxConfig& boxConfig) {
    auto* pm = PlayerMan::Instance();
    switch (boxConfig.type) {
        case ItemType::DIAMOND: pm->AddDiamonds(boxConfig.count, "box", "", 0, true); break;
        case ItemType::SKIN:
        case ItemType::EGG_SKIN:
        case ItemType::WALL_SKIN: ClaimSkin(boxConfig.skinConfig, boxConfig.type); break;
        case ItemType::HINT:
        case ItemType::REMEMBER:
        case ItemType::MAGNET:
        case ItemType::SHIELD: pm->AddItem(boxConfig.type, boxConfig.count); break;
        default: break;
    }
}

void StoreMan::ShowDiamondsDlg(int count, Action end) {
    // The balance changes in the popup's callback and before end runs, so a chained step starts
    // from the new balance.
    GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("UI", "diamond"), Plus(count), [count, end](bool) {
        PlayerMan::Instance()->AddDiamonds(count, "store", "", 0, true);
        if (end) end();
    });
}

void StoreMan::ShowGetProItemDlg(ItemType type, int count, Action end) {
    // The config supplies only the picture. The grant uses type and count, so a type without a
    // config passes a null sprite and keeps its count.
    const PropConfig* prop = ConfigMan::Instance()->GetPropItemConfig(type);
    GetItemComponent::CreateAndPop(
        prop ? prop->GetSprite() : nullptr, Plus(count),
        [type, count, end](bool) {
            PlayerMan::Instance()->AddItem(type, count);
            if (end) end();
        },
        1.2f);
}

// --- store entries -----------------------------------------------------------------

StoreConfigPtr StoreMan::GetStoreConfigByType(StoreType type) const {
    // The first match in table order wins, and null rows are skipped.
    for (const auto& cfg : ConfigMan::Instance()->storeConfigList)
        if (cfg && cfg->type == type) return cfg;
    return nullptr;
}

// Looks the entry up, turns away what is already owned or grants nothing, and only then asks for
// payment. The profile is not touched before the payment callback reports success.
void StoreMan::Purchase(const std::string& productId, BoolAction endAction) {
    StoreConfigPtr entry;
    for (const auto& cfg : ConfigMan::Instance()->storeConfigList)
        if (cfg && cfg->pid == productId) {
            entry = cfg;
            break;
        }
    if (!entry) {
        engine::Log::Info("StoreMan Purchase: no store entry " + productId);
        if (endAction) endAction(false);
        return;
    }
    const PlayerInfo& player = PlayerMan::Instance()->GetPlayer();
    // The two one-off entries are stopped before payment, so a player who owns one is not charged
    // for it again.
    if (entry->type == StoreType::RemoveAds && player.removeAds) {
        NoticeComponent::CreateAndPopYes(engine::Localization::Get("remove_ads_purchased"), nullptr);
        return;
    }
    if (entry->type == StoreType::SpecialOffer && player.specialOfferPurchased) {
        NoticeComponent::CreateAndPopYes(engine::Localization::Get("starter_pack_purchased"), nullptr);
        return;
    }
    // Nothing is charged for an entry that would grant nothing.
    if (!HasGrant(entry->type)) {
        engine::Log::Info("StoreMan Purchase: " + productId + " has nothing to grant, not offered for payment");
        if (endAction) endAction(false);
        return;
    }
    engine::PaymentRequest request{entry->pid, entry->name, entry->price};
    // The answer may come after this method has returned, so entry and callback are captured by
    // value. On success the callback is not run here but handed to GrantPurchase, which holds it
    // until the popups are over.
    engine::PaymentProvider::Get().Buy(request, [entry, endAction](bool paid) {
        if (!paid) {
            if (endAction) endAction(false);
            return;
        }
        StoreMan::Instance()->GrantPurchase(entry, endAction);
    });
}

void StoreMan::GrantPurchase(const StoreConfigPtr& entry, BoolAction endAction) {
    purchaseEndAction_ = std::move(endAction);
    Utils::ShowLoading();
    Utils::HideLoading();
    Action end = [] { StoreMan::Instance()->EndPurchase(); };
    switch (entry->type) {
        case StoreType::RemoveAds: GrantRemoveAds(end); break;
        case StoreType::SpecialOffer: {
            // Recorded before the first popup, so Purchase already refuses a second pack while
            // these popups are open.
            PlayerMan::Instance()->SetSpecialOfferPurchased();
            // One popup after the other, so the grants arrive in this order.
            GrantRemoveAds([end] {
                const LimitOfferConfig& pack = Constant::limitOfferConfig;
                StoreMan::Instance()->ShowGetProItemDlg(ItemType::HINT, pack.hintCount, [end, pack] {
                    StoreMan::Instance()->ShowDiamondsDlg(pack.diamondsCount, end);
                });
            });
            break;
        }
        case StoreType::Diamonds: ShowDiamondsDlg(entry->count, end); break;
        default: break;
    }
}

void StoreMan::GrantRemoveAds(Action end) {
    auto* pm = PlayerMan::Instance();
    if (pm->GetPlayer().removeAds) {
        if (end) end();
        return;
    }
    // Set before the notice opens, so the removal does not depend on the notice being shown or
    // answered.
    pm->SetRemoveAds();
    // If the notice cannot be made, nobody would press its button, so end is called directly.
    // Otherwise the starter pack would stop here without its hints and diamonds.
    if (!NoticeComponent::CreateAndPopYes(engine::Localization::Get("purchase_success_no_ads"), end))
        if (end) end();
}

void StoreMan::EndPurchase() {
    // Emptied before the call for the same reason as the video callback: the action may lead to
    // another purchase that fills the field again.
    BoolAction action = std::move(purchaseEndAction_);
    purchaseEndAction_ = nullptr;
    if (action) action(true);
}
