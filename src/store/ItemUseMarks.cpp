/*
 * Sends an item's in-use mark to LevelMan during a challenge and to PlayerMan otherwise. Both
 * methods make the same test, so a mark is looked up where it was stored.
 */
#include "store/ItemUseMarks.h"

#include "online/LevelMan.h"
#include "profile/PlayerMan.h"

bool ItemUseMarks::IsInUse(ItemType type, LevelListType list, int levelId) {
    if (auto* lm = LevelMan::Instance(); lm->IsPlayingChallenge()) return lm->IsChallengeItemUse(type, levelId);
    return PlayerMan::Instance()->IsItemUse(type, list, levelId);
}

void ItemUseMarks::SetInUse(ItemType type, LevelListType list, int levelId) {
    if (auto* lm = LevelMan::Instance(); lm->IsPlayingChallenge()) lm->SetChallengeItemUse(type, levelId);
    else PlayerMan::Instance()->SetItemUse(type, list, levelId);
}
