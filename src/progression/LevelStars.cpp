#include "progression/LevelStars.h"

#include "profile/PlayerMan.h"

int LevelStars::ForWin(bool hintUsed, bool rememberUsed) {
    if (hintUsed) return 1;
    if (rememberUsed) return 2;
    return kMax;
}

int LevelStars::Record(LevelListType list, int levelId, int stars) {
    auto* pm = PlayerMan::Instance();
    if (list != LevelListType::Normal) {
        // Stage lists keep their own best stars; the total counts the normal list.
        pm->UpdateStageStarCount(list, levelId, stars);
        return 0;
    }
    int before = pm->GetLevelStarCount(levelId);
    if (stars <= before) return 0;
    pm->UpdateStarCount(levelId, stars);
    pm->AddStarCount(stars - before);
    return stars - before;
}
