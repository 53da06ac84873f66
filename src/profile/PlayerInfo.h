#pragma once
#include "profile/ItemType.h"
#include "progression/ConfigTypes.h"
#include "progression/LevelListType.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A map that may be absent altogether; the stored text writes an absent one as null.
template <class K, class V>
using OptMap = std::optional<std::map<K, V>>;

// The whole state kept about the player, in the order of the stored text.
// Times are milliseconds since 1970 on the game clock (PlayerClock.h).
// The initial values below are what a key missing from a stored text gets;
// CreateDefault makes a new player's profile.
struct PlayerInfo {
    bool removeAds = false;
    int32_t level = 1;
    int32_t diamonds = 100;
    int32_t interstitialAdCount = 0;
    int32_t rewardedAdCount = 0;
    int64_t createDt = 0;
    int32_t currentKeyCount = 0;
    OptMap<int32_t, bool> keyCollectedMap;
    OptMap<ItemType, int32_t> itemMap;
    int32_t randomSkinCount = 0;
    int32_t randomSkin2Count = 0;
    bool skinGuided = false;
    int32_t lastWheelTime = 0;
    OptMap<ItemType, std::map<int32_t, bool>> allSkinMap;
    OptMap<ItemType, std::map<int32_t, int64_t>> skinTimeMap;
    OptMap<ItemType, int32_t> currentSkinMap;
    OptMap<int32_t, int32_t> levelCountMap;
    OptMap<int32_t, int32_t> starCountMap;
    bool clickedSkin = false;
    bool clickedEggSkin = false;
    OptMap<int32_t, std::string> abTest;
    bool rated = false;
    bool specialOfferPurchased = false;
    std::optional<std::string> playerName;
    std::optional<std::string> playerEmail;
    int32_t playerId = 0;
    // Held in memory only; on disk it lives in the credential store.
    std::optional<std::string> token;
    std::optional<std::string> fbId;
    OptMap<int32_t, bool> likedMap;
    std::optional<std::vector<int32_t>> playedChallengeList;
    bool clamedBindFBReward = false;
    bool darkMode = false;
    // Level key: level id + 10000 x LevelListType value.
    OptMap<ItemType, std::map<int32_t, bool>> itemUseDict;
    int32_t purchasingSkinId = 0;
    bool clickedBalloonSkin = false;
    int32_t lastClaimDailyBonusId = 0;
    int64_t lastClaimDailyBonusTime = 0;
    OptMap<int32_t, int32_t> levelStarMap;
    int32_t energyCount = -1;
    int64_t unlimitedEnergyEndTime = 0;
    int64_t lastAddEnergyTime = 0;
    int32_t pigBankCount = 0;
    int64_t pigBankEndTime = 0;
    bool hasBeenVIP = false;
    bool isVIP = false;
    int64_t vipEndTime = 0;
    int64_t vipStartTime = 0;
    int32_t currentVIPDay = 0;
    OptMap<VIPType, bool> vipRewardsClaimedDict;
    int32_t starCount = 0;
    bool ballPackPurchased = false;
    bool propPackPurchased = false;
    OptMap<ItemType, int32_t> trySkinDict;
    OptMap<LevelListType, bool> unlockStageMap;
    OptMap<LevelListType, int32_t> stageLevelMap;
    OptMap<LevelListType, std::map<int32_t, int32_t>> stageLevelStarMap;
    bool disable3StarTips = false;
    bool showedMultiLineGuide = false;
    // Challenges (server ids) won at least once; absent in older profiles: none.
    std::optional<std::vector<int32_t>> wonChallengeList;

    bool operator==(const PlayerInfo&) const = default;

    static constexpr int kLevelKeyStride = 10000;
    static int32_t LevelKey(LevelListType type, int levelId) {
        return levelId + static_cast<int>(type) * kLevelKeyStride;
    }

    // A new player's profile, made now (or at `now`).
    static PlayerInfo CreateDefault();
    static PlayerInfo CreateDefault(int64_t now);
    // Repairs a profile read from storage, in place.
    static void FixPlayer(PlayerInfo& player);
    // What a new profile holds in the two maps every profile must have.
    static std::map<ItemType, int32_t> DefaultItemMap();
    static std::map<ItemType, std::map<int32_t, bool>> DefaultItemUseDict();
};
