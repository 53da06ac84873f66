/*
 * Builds the profile a new player starts with and fills gaps in an existing one. CreateDefault
 * begins from the struct's initial values and overrides them, while FixPlayer works in place and
 * adds only what is absent, apart from raising a level below 1. A second FixPlayer run therefore
 * changes nothing further.
 */
#include "profile/PlayerInfo.h"

#include "profile/PlayerClock.h"
#include "progression/Constant.h"

std::map<ItemType, int32_t> PlayerInfo::DefaultItemMap() { return {{ItemType::HINT, 1}, {ItemType::REMEMBER, 1}}; }

std::map<ItemType, std::map<int32_t, bool>> PlayerInfo::DefaultItemUseDict() {
    // Level 1 of the normal list starts with both items in use.
    return {{ItemType::HINT, {{1, true}}}, {ItemType::REMEMBER, {{1, true}}}};
}

PlayerInfo PlayerInfo::CreateDefault() { return CreateDefault(player_clock::Now()); }

PlayerInfo PlayerInfo::CreateDefault(int64_t now) {
    PlayerInfo p;
    p.level = 1;
    // Differs on purpose from the struct's initial 100, which is what a stored text without this
    // key gets.
    p.diamonds = 0;
    p.interstitialAdCount = 0;
    p.rewardedAdCount = 0;
    p.removeAds = false;
    p.createDt = now;
    p.itemMap = DefaultItemMap();
    p.lastWheelTime = 0;
    p.skinGuided = false;
    p.randomSkinCount = 0;
    // Makes the map present but empty; without this the dereferences in the loop below would have
    // no map to write into.
    p.allSkinMap.emplace();
    p.currentSkinMap.emplace();
    // Each kind owns skin 1 and has it selected, so the current skin is also an owned one.
    for (ItemType kind : {ItemType::SKIN, ItemType::EGG_SKIN, ItemType::WALL_SKIN}) {
        (*p.allSkinMap)[kind] = {{1, true}};
        (*p.currentSkinMap)[kind] = 1;
    }
    p.skinTimeMap.emplace();
    p.levelCountMap.emplace();
    p.starCountMap.emplace();
    p.abTest.emplace();
    p.likedMap.emplace();
    p.playedChallengeList.emplace();
    p.rated = false;
    p.itemUseDict = DefaultItemUseDict();
    p.levelStarMap.emplace();
    p.isVIP = false;
    p.energyCount = Constant::MaxEnergy;
    // The product is a 32-bit one, added to the 64-bit time.
    int32_t unlimitedMs = Constant::UnlimitedEnergyTimeInSecs * 1000;
    p.unlimitedEnergyEndTime = now + unlimitedMs;
    p.vipRewardsClaimedDict.emplace();
    p.starCount = 0;
    p.trySkinDict.emplace();
    p.unlockStageMap.emplace();
    p.stageLevelMap.emplace();
    p.stageLevelStarMap.emplace();
    return p;
}

void PlayerInfo::FixPlayer(PlayerInfo& p) {
    // Levels count from 1; a lower one would open the last level on Play.
    if (p.level < 1) p.level = 1;
    if (!p.vipRewardsClaimedDict) p.vipRewardsClaimedDict.emplace();
    // An absent itemMap stays absent here; only a present one gains the entry.
    if (p.itemMap && !p.itemMap->count(ItemType::REMEMBER)) (*p.itemMap)[ItemType::REMEMBER] = 1;
    // The empty inner map means in use on no level, unlike a new profile, which has level 1
    // marked.
    if (p.itemUseDict && !p.itemUseDict->count(ItemType::REMEMBER)) (*p.itemUseDict)[ItemType::REMEMBER] = {};
    if (!p.trySkinDict) p.trySkinDict.emplace();
    if (!p.abTest) p.abTest.emplace();
    if (!p.starCountMap) p.starCountMap.emplace();
    if (!p.unlockStageMap) p.unlockStageMap.emplace();
    if (!p.stageLevelMap) p.stageLevelMap.emplace();
    if (!p.stageLevelStarMap) p.stageLevelStarMap.emplace();
}
