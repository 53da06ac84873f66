#pragma once
#include "core/SceneSingleton.h"
#include "profile/ABTestType.h"
#include "profile/ItemType.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerStore.h"
#include "progression/LevelListType.h"

#include <cstdint>
#include <string>

// The player's profile for the run. Every operation that changes the record
// writes the whole of it at once; the ones screens show also dispatch an
// event (after writing, except where noted).
class PlayerMan : public SceneSingleton<PlayerMan> {
public:
    bool inited = false;
    PlayerInfo player;

    PlayerInfo& GetPlayer() { return player; }

    // Loads the profile once per run; later calls do nothing.
    void InitData();
    void FlushToStorage();

    // --- level progress (PlayerManProgress.cpp) ---
    int GetLevel() const { return player.level; }
    void SetLevel(int level);  // only ever raises it
    void ForceSetLevel(int level);
    int GetStageLevel(LevelListType type) const;  // 1 for a stage never won
    void SetStageLevel(LevelListType type, int level);  // only ever raises it
    void SetStageUnlocked(LevelListType type);
    bool IsStageUnlocked(LevelListType type) const;
    void UpdateStarCount(int level, int star);  // keeps the best
    int GetLevelStarCount(int level) const;
    void UpdateStageStarCount(LevelListType type, int level, int star);
    int GetStageLevelStarCount(LevelListType type, int level);
    void AddStarCount(int count);

    // --- diamonds and items (PlayerManItems.cpp) ---
    int GetDiamonds() const { return player.diamonds; }
    // Negative spends; never refused. The labels are the caller's, unused here.
    void AddDiamonds(int diamonds, const std::string& reason, const std::string& buyItemName, int buyItemCount,
                     bool hasAudio);
    int GetItemCount(ItemType type) const;
    bool UseItem(ItemType type);  // false, and nothing changes, when none is left
    void AddItem(ItemType type, int count);
    void SetItem(ItemType type, int count);
    // For HINT and REMEMBER: an item once in use on a level stays in use there.
    void SetItemUse(ItemType type, LevelListType levelType, int levelId, bool inUse = true);
    bool IsItemUse(ItemType type, LevelListType levelType, int levelId) const;

    // --- skins, per skin kind SKIN, EGG_SKIN, WALL_SKIN (PlayerManSkins.cpp) ---
    bool HasSkin(int id, ItemType kind) const;
    void SetClaimedSkin(int id, ItemType kind);
    void RemoveClaimedSkin(int id, ItemType kind);
    int GetCurrentSkinId(ItemType kind) const;
    void SetCurrentSkinId(int id, ItemType kind, bool notify);
    void SetTrySkinId(int skinId, ItemType kind);
    int GetTrySkinId(ItemType kind) const;
    void SetSkinTime(ItemType kind, int skinId);  // lends the skin for 12 hours from now
    int64_t GetSkinTime(ItemType kind, int skinId);
    void SetPurchasingSkinId(int id);
    void AddRandomSkinCount();
    void AddRandomSkinCount(ItemType kind);
    int GetRandomSkinCount(ItemType kind) const;
    void SetSkinGuided();
    void SetClickedSkin();
    void SetEggClickedSkin();
    void SetBalloonClickedSkin();
    bool IsClickedSkin() const { return player.clickedSkin; }
    bool IsEggClickedSkin() const { return player.clickedEggSkin; }
    bool IsBalloonClickedSkin() const { return player.clickedBalloonSkin; }

    // --- flags, grants and counters (PlayerManFlags.cpp) ---
    void SetRemoveAds();
    void SetSpecialOfferPurchased();
    void SetBallPackPurchased();  // dispatches, then writes
    void SetPropPackPurchased();  // dispatches, then writes
    void SetRated();
    void SetDarkMode(bool on);
    bool DisableShow3StarTips() const { return player.disable3StarTips; }
    void DisableShow3StarTips(bool disable);
    bool IsShowedMultiLineGuide() const { return player.showedMultiLineGuide; }
    void SetShowedMultiLineGuide(bool guide);
    void ClaimBindFBReward();
    void AddInterstitialAdCount();
    void AddRewardedAdCount();
    void SetLastClaimDailyBonusId(int id);

    // --- identity, online levels and A/B groups (PlayerManIdentity.cpp) ---
    std::string GetPlayerName() const;  // "User_<id>" until a name is known
    bool HasPlayerName() const;
    int GetPlayerId() const { return player.playerId; }
    void UpdatePlayerId(int id);
    void UpdatePlayerName(const std::string& playerName, const std::string& email, const std::string& fbId,
                          const std::string& token);
    void UpdatePlayerNameOnly(const std::string& playerName);
    void SetLiked(int id);
    bool IsLiked(int id) const;
    void SetPlayedChallenge(int id);
    bool IsPlayedChallenge(int id) const;
    void SetWonChallenge(int id);
    bool IsWonChallenge(int id) const;
    std::string GetGroup(ABTestType type) const;      // "a" when none is stored
    std::string GetRealGroup(ABTestType type) const;  // "" when none is stored
    void SetGroup(ABTestType type, const std::string& group);
    std::string GetLevelGroup() const { return GetGroup(ABTestType::Level); }

    // --- kept fields no screen uses yet (PlayerManExtras.cpp) ---
    void SetVIP(bool on);  // dispatches, then writes
    bool IsVIP() const { return player.isVIP; }
    void ResetPigBankCount();  // dispatches, then writes
    int GetPigBankCount() const { return player.pigBankCount; }
    int GetEnergyCount() const { return player.energyCount; }
    int GetCurrentKeyCount() const { return player.currentKeyCount; }
    void SetLastWheelTime(int time);
    int GetLastWheelTime() const { return player.lastWheelTime; }
    // 1 on the day the profile was made, then one more at each turn of the day.
    int GetRegisterDay() const;

private:
    void Dispatch(const char* eventName);
    PlayerStore store_;
};
