/*
 * Sets grants, switches and counters on the player record and saves the whole record after each
 * change. Some methods also dispatch an event, before or after the save, but the field is already
 * changed when listeners run. The purchase grants only go to true here, while dark mode, star tips
 * and the guide flag take the caller's value.
 */
#include "profile/PlayerMan.h"

#include "profile/PlayerClock.h"
#include "progression/Constant.h"
#include "services/AdsManager.h"

void PlayerMan::SetRemoveAds() {
    player.removeAds = true;
    FlushToStorage();
    // The grant is saved before the banners are removed, so it does not depend on the ad calls
    // finishing.
    AdsManager::Instance()->RemoveBannerAd("top");
    AdsManager::Instance()->RemoveBannerAd("bottom");
    Dispatch(Constant::RemoveAds);
}

void PlayerMan::SetSpecialOfferPurchased() {
    player.specialOfferPurchased = true;
    FlushToStorage();
    Dispatch(Constant::SpecialOffer);
}

// Unlike the other grants, the packs announce themselves before the write.
void PlayerMan::SetBallPackPurchased() {
    player.ballPackPurchased = true;
    Dispatch(Constant::UpdatePackPurchase);
    FlushToStorage();
}

void PlayerMan::SetPropPackPurchased() {
    player.propPackPurchased = true;
    Dispatch(Constant::UpdatePackPurchase);
    FlushToStorage();
}

void PlayerMan::SetRated() {
    player.rated = true;
    FlushToStorage();
}

void PlayerMan::SetDarkMode(bool on) {
    player.darkMode = on;
    FlushToStorage();
    Dispatch(Constant::UpdateDarkMode);
}

void PlayerMan::DisableShow3StarTips(bool disable) {
    player.disable3StarTips = disable;
    FlushToStorage();
}

void PlayerMan::SetShowedMultiLineGuide(bool guide) {
    player.showedMultiLineGuide = guide;
    FlushToStorage();
}

void PlayerMan::ClaimBindFBReward() {
    player.clamedBindFBReward = true;
    FlushToStorage();
}

void PlayerMan::AddInterstitialAdCount() {
    ++player.interstitialAdCount;
    FlushToStorage();
}

void PlayerMan::AddRewardedAdCount() {
    ++player.rewardedAdCount;
    FlushToStorage();
}

void PlayerMan::SetLastClaimDailyBonusId(int id) {
    player.lastClaimDailyBonusId = id;
    // Id and time change together under one save, so the stored time belongs to the stored id.
    player.lastClaimDailyBonusTime = player_clock::Now();
    FlushToStorage();
}
