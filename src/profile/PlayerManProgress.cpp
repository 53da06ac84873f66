/*
 * Records how far the player has come: main level, level per stage, unlocked stages and stars. The
 * ordinary setters for levels and per-level stars compare with the stored value and only ever
 * raise it, so replaying an old level cannot lose progress.
 */
#include "profile/PlayerMan.h"

void PlayerMan::SetLevel(int level) {
    // With level 7 stored, 5 and 7 both return here without a flush; ForceSetLevel is the way to
    // go down.
    if (level <= player.level) return;
    player.level = level;
    FlushToStorage();
}

void PlayerMan::ForceSetLevel(int level) {
    player.level = level;
    FlushToStorage();
}

int PlayerMan::GetStageLevel(LevelListType type) const {
    if (!player.stageLevelMap) return 1;
    auto it = player.stageLevelMap->find(type);
    return it == player.stageLevelMap->end() ? 1 : it->second;
}

void PlayerMan::SetStageLevel(LevelListType type, int level) {
    // A stage without an entry reads as level 1, so setting level 1 on it stores nothing.
    if (level <= GetStageLevel(type)) return;
    if (!player.stageLevelMap) player.stageLevelMap.emplace();
    (*player.stageLevelMap)[type] = level;
    FlushToStorage();
}

void PlayerMan::SetStageUnlocked(LevelListType type) {
    if (!player.unlockStageMap) player.unlockStageMap.emplace();
    (*player.unlockStageMap)[type] = true;
    FlushToStorage();
}

bool PlayerMan::IsStageUnlocked(LevelListType type) const {
    if (!player.unlockStageMap) return false;
    auto it = player.unlockStageMap->find(type);
    return it != player.unlockStageMap->end() && it->second;
}

void PlayerMan::UpdateStarCount(int level, int star) {
    if (star <= GetLevelStarCount(level)) return;
    if (!player.starCountMap) player.starCountMap.emplace();
    (*player.starCountMap)[level] = star;
    FlushToStorage();
}

int PlayerMan::GetLevelStarCount(int level) const {
    if (!player.starCountMap) return 0;
    auto it = player.starCountMap->find(level);
    return it == player.starCountMap->end() ? 0 : it->second;
}

void PlayerMan::UpdateStageStarCount(LevelListType type, int level, int star) {
    // This call also creates the stage map, which the next line dereferences without a check, so
    // it must stay first.
    if (star <= GetStageLevelStarCount(type, level)) return;
    (*player.stageLevelStarMap)[type][level] = star;
    FlushToStorage();
}

int PlayerMan::GetStageLevelStarCount(LevelListType type, int level) {
    // Reading a stage makes its (empty) map; that alone is not written.
    if (!player.stageLevelStarMap) player.stageLevelStarMap.emplace();
    auto& stars = (*player.stageLevelStarMap)[type];
    auto it = stars.find(level);
    return it == stars.end() ? 0 : it->second;
}

// Adds to a running total that is separate from the per-level stars; raising a level's stars does
// not change it.
void PlayerMan::AddStarCount(int count) {
    player.starCount += count;
    FlushToStorage();
}
