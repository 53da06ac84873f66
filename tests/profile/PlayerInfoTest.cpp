/*
 * Checks the two ways a PlayerInfo gets its starting content: CreateDefault builds a new player's
 * record from a time, and FixPlayer fills gaps in a record read from older text. The second test
 * gets its incomplete records from PlayerInfoCodec::Read, so absent members and nulls arrive as
 * they would from storage. FixPlayer works in place and must add only what is lacking.
 */
#include "profile/PlayerInfo.h"
#include "profile/PlayerInfoCodec.h"

#include <gtest/gtest.h>

namespace {

using SkinMap = std::map<ItemType, std::map<int32_t, bool>>;

TEST(PlayerInfo, ANewProfileOwnsSkinOneOfEachKindAndStartsWithOneOfEachItem) {
    PlayerInfo p = PlayerInfo::CreateDefault(1'000);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.diamonds, 0);
    EXPECT_EQ(p.createDt, 1'000);
    EXPECT_EQ(p.energyCount, 5);
    // Times are in milliseconds, so 30'000'000 is 8 hours and 20 minutes after creation.
    EXPECT_EQ(p.unlimitedEnergyEndTime, 1'000 + 30'000'000);
    EXPECT_EQ(p.itemMap, (std::map<ItemType, int32_t>{{ItemType::HINT, 1}, {ItemType::REMEMBER, 1}}));
    SkinMap owned{{ItemType::SKIN, {{1, true}}}, {ItemType::EGG_SKIN, {{1, true}}}, {ItemType::WALL_SKIN, {{1, true}}}};
    EXPECT_EQ(p.allSkinMap, owned);
    EXPECT_EQ(p.currentSkinMap,
              (std::map<ItemType, int32_t>{{ItemType::SKIN, 1}, {ItemType::EGG_SKIN, 1}, {ItemType::WALL_SKIN, 1}}));
    // SkinMap fits here as well, since itemUseDict has the same shape: a kind, then a number, then
    // a flag.
    EXPECT_EQ(p.itemUseDict, (SkinMap{{ItemType::HINT, {{1, true}}}, {ItemType::REMEMBER, {{1, true}}}}));
    EXPECT_EQ(p.keyCollectedMap, std::nullopt);
    EXPECT_FALSE(p.playerName || p.playerEmail || p.token || p.fbId);
    // Every other map exists and is empty.
    for (bool empty : {p.skinTimeMap->empty(), p.levelCountMap->empty(), p.starCountMap->empty(), p.abTest->empty(),
                       p.likedMap->empty(), p.playedChallengeList->empty(), p.levelStarMap->empty(),
                       p.vipRewardsClaimedDict->empty(), p.trySkinDict->empty(), p.unlockStageMap->empty(),
                       p.stageLevelMap->empty(), p.stageLevelStarMap->empty()})
        EXPECT_TRUE(empty);
}

TEST(PlayerInfo, FixPlayerAddsRememberAndTheMapsOldProfilesLack) {
    // Both item maps exist but lack REMEMBER, one map is null and the rest are absent, so null and
    // absent have to be repaired alike.
    StoredProfile r = PlayerInfoCodec::Read(
        "{\"itemMap\":{\"HINT\":4},\"itemUseDict\":{\"HINT\":{\"3\":true}},\"vipRewardsClaimedDict\":null}");
    PlayerInfo p = r.player;
    PlayerInfo::FixPlayer(p);
    // HINT keeps its 4; only the missing kind is added, with a count of 1.
    EXPECT_EQ(p.itemMap, (std::map<ItemType, int32_t>{{ItemType::HINT, 4}, {ItemType::REMEMBER, 1}}));
    // Remember gets an empty use map, not level 1 in use.
    EXPECT_EQ(p.itemUseDict, (SkinMap{{ItemType::HINT, {{3, true}}}, {ItemType::REMEMBER, {}}}));
    for (bool made : {p.vipRewardsClaimedDict.has_value(), p.trySkinDict.has_value(), p.abTest.has_value(),
                      p.starCountMap.has_value(), p.unlockStageMap.has_value(), p.stageLevelMap.has_value(),
                      p.stageLevelStarMap.has_value()})
        EXPECT_TRUE(made);
    // Not among the repairs.
    EXPECT_FALSE(p.keyCollectedMap || p.allSkinMap || p.likedMap || p.playedChallengeList);

    // A count of 0 is still an entry. FixPlayer must go by the key and not by the amount, or a
    // player who used up the item would get one back at each repair.
    PlayerInfo kept = PlayerInfoCodec::Read(
        "{\"itemMap\":{\"REMEMBER\":0},\"itemUseDict\":{\"REMEMBER\":{\"2\":true}}}").player;
    PlayerInfo::FixPlayer(kept);
    EXPECT_EQ(kept.itemMap->at(ItemType::REMEMBER), 0);
    EXPECT_EQ(kept.itemUseDict->at(ItemType::REMEMBER), (std::map<int32_t, bool>{{2, true}}));
}

}  // namespace
