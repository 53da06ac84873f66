/*
 * Draws random rewards and offers a free skin after certain wins. ShowNewSkin gets its skin from
 * GetAllRandomSkinConfig, which tosses between bird and egg and leaves the pick within a list to
 * GetRandomSkinCfg. All draws go through Uniform and its one generator.
 */
#include "progression/GameMan.h"

#include "engine/log/Log.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "skins/VorpaneFreeSkinComponent.h"

int GameMan::Uniform(int lo, int hi) {
    // The distribution requires lo <= hi, so reversed bounds are swapped first; both ends can be
    // drawn.
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

bool GameMan::ShowNewSkin(int levelId, Action end) {
    // Level 6 qualifies while the player stands at level 7. On false, end has not been run, so
    // carrying on is left to the caller.
    if (levelId <= 0 || levelId % 6 != 0) return false;
    if (PlayerMan::Instance()->GetLevel() != levelId + 1) return false;  // not the first win
    SkinConfigPtr skin = GetAllRandomSkinConfig();
    if (!skin) return false;
    engine::Log::Info("FreeSkinDialog: skin " + std::to_string(skin->id) + " (" + GetItemName(skin->itemType) +
                      ") after level " + std::to_string(levelId));
    VorpaneFreeSkinComponent::CreateAndPop(skin, std::move(end));
    return true;
}

bool GameMan::IsSkinAllUnlocked(const std::vector<SkinConfigPtr>& list, ItemType itemType) const {
    auto* pm = PlayerMan::Instance();
    for (const auto& skin : list)
        if (skin && skin->type != SkinRewardType::Reward && !pm->HasSkin(skin->id, itemType)) return false;
    return true;
}

SkinConfigPtr GameMan::GetRandomSkinCfg(const std::vector<SkinConfigPtr>& list, ItemType itemType) {
    auto* pm = PlayerMan::Instance();
    std::vector<SkinConfigPtr> candidates;
    for (const auto& skin : list)
        if (skin && skin->type != SkinRewardType::Reward && !pm->HasSkin(skin->id, itemType)) candidates.push_back(skin);
    if (candidates.empty()) return nullptr;
    SkinConfigPtr pick = candidates[static_cast<size_t>(Uniform(0, static_cast<int>(candidates.size()) - 1))];
    // Written through the pointer into the listed config, where ShowNewSkin and GetBoxRewards read
    // it.
    pick->itemType = itemType;
    return pick;
}

SkinConfigPtr GameMan::GetAllRandomSkinConfig() {
    auto* cm = ConfigMan::Instance();
    auto bird = [&] { return GetRandomSkinCfg(cm->skinConfigs, ItemType::SKIN); };
    auto egg = [&] { return GetRandomSkinCfg(cm->skin2Configs, ItemType::EGG_SKIN); };
    // Even odds; if the first kind has nothing left the other is tried, so null means both ran
    // out.
    if (Uniform(0, 99) >= 50) {
        if (auto s = egg()) return s;
        return bird();
    }
    if (auto s = bird()) return s;
    return egg();
}

std::string GameMan::GetItemName(ItemType type) {
    switch (type) {
        case ItemType::SKIN: return "Bird";
        case ItemType::EGG_SKIN: return "Egg";
        case ItemType::WALL_SKIN: return "Wall";
        default: return "None";
    }
}

int GameMan::GetRandomCfg(const Table& table) {
    if (table.empty()) return 0;
    int a = Uniform(0, 99);
    int sum = 0;
    for (const auto& row : table) {
        // With weights 30 and 70, a draw of 29 falls in the first row and 30 in the second.
        sum += row[2];
        if (a < sum) return Uniform(row[0], row[1]);
    }
    // Weights short of 100: the first row covers the rest.
    return Uniform(table.front()[0], table.front()[1]);
}
