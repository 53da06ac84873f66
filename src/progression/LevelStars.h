#pragma once
#include "progression/LevelListType.h"

// Stars of a won level: three without help, two when the remembered line was
// shown, one when the hint was. A level keeps its best; the profile's total
// is the sum of the best stars of the normal list.
class LevelStars {
public:
    static constexpr int kMax = 3;
    static int ForWin(bool hintUsed, bool rememberUsed);
    // Keeps `stars` when it beats what the level holds; returns what it added to the total.
    static int Record(LevelListType list, int levelId, int stars);
};
