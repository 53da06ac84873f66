#include "services/AdsManager.h"

// Interim: the pacing rules are being built; every advert is refused.
void AdsManager::Init(int) {}
void AdsManager::SetAdInterval(int) {}
bool AdsManager::IsRemovedAds() const { return false; }
void AdsManager::ShowBannerAd(const std::string&) {}
void AdsManager::RemoveBannerAd(const std::string&) {}
bool AdsManager::IsInterstitialAdReady(const std::string&) const { return false; }
bool AdsManager::CanShowInterstitial(AdsPlace) const { return false; }
bool AdsManager::ShowInterstitial(AdsPlace, Action) { return false; }
bool AdsManager::IsInterstitialDisabled() const { return false; }
void AdsManager::SetInterstitialShowed(AdsPlace) {}
void AdsManager::DisableInterstitialWithTime(int64_t) {}
bool AdsManager::IsRewardVideoReady() const { return false; }
void AdsManager::ShowRewardVideoAd(const std::string&) {}
