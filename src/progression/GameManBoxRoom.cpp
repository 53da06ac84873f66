#include "progression/GameMan.h"

namespace {
constexpr int kSafeOpenings = 3;     // openings that never give the skin or the first hint
constexpr int kGuardedOpenings = 6;  // openings where the skin mostly waits
constexpr int kSkinKeepChance = 20;  // in percent, while guarded
}  // namespace

std::vector<BoxConfig> GameMan::GetBoxRewards() {
    std::vector<BoxConfig> rewards;
    if (SkinConfigPtr skin = GetAllRandomSkinConfig()) rewards.push_back({1, skin->itemType, skin});
    else rewards.push_back({1, ItemType::HINT, nullptr});  // every skin owned: a second hint instead
    rewards.push_back({1, ItemType::HINT, nullptr});
    for (int i = 0; i < 2; ++i) rewards.push_back({Uniform(10, 11), ItemType::DIAMOND, nullptr});
    for (int i = 0; i < 5; ++i) rewards.push_back({Uniform(1, 4), ItemType::DIAMOND, nullptr});
    return rewards;
}

BoxConfig GameMan::RandomBox() {
    if (!boxConfigs || boxConfigs->empty()) return {};
    std::vector<BoxConfig>& left = *boxConfigs;
    int last = static_cast<int>(left.size()) - 1;
    int index = Uniform(0, last);
    if (unlockBoxCount < kSafeOpenings) {
        // The skin and the first hint stay at the front of the list until drawn.
        if (last >= 2) index = Uniform(2, last);
    } else if (unlockBoxCount < kGuardedOpenings && index == 0) {
        if (Uniform(0, 99) < 100 - kSkinKeepChance) index = Uniform(0, last);
    }
    BoxConfig drawn = left[static_cast<size_t>(index)];
    left.erase(left.begin() + index);
    return drawn;
}
