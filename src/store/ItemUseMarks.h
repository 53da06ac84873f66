#pragma once
#include "profile/ItemType.h"
#include "progression/LevelListType.h"

// Which items are in use on the level being played. A normal level's marks
// live in the profile by list and level id; a challenge's by its server id in
// memory only, so the two can never meet.
class ItemUseMarks {
public:
    static bool IsInUse(ItemType type, LevelListType list, int levelId);
    static void SetInUse(ItemType type, LevelListType list, int levelId);
};
