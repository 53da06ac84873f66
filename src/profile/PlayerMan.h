#pragma once
#include "core/SceneSingleton.h"
#include "profile/ItemType.h"
#include "progression/LevelListType.h"

// Interim: the saved profile arrives with the profile work; until then the
// game keeps these fields in memory with the values of a new profile.
struct PlayerInfo {
    int level = 1;
    bool removeAds = false;
    bool specialOfferPurchased = false;
    bool ballPackPurchased = false;
    bool propPackPurchased = false;
    bool darkMode = false;
    bool rated = false;
};

class PlayerMan : public SceneSingleton<PlayerMan> {
public:
    PlayerInfo player;
    PlayerInfo& GetPlayer() { return player; }
    // Interim: no item is in use until item use is stored with the profile.
    bool IsItemUse(ItemType type, LevelListType list, int levelId) const { return false; }
    void SetItemUse(ItemType type, LevelListType list, int levelId) {}
    int GetCurrentSkinId(ItemType type) const { return 1; }
    int GetStageLevel(LevelListType type) const { return 1; }
    std::string GetLevelGroup() const { return "a"; }
};
