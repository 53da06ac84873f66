/*
 * Keeps the diamond balance, the item counts and the record of which items are in use on which
 * level. A change goes to the player record first, then to storage, and last to listeners as an
 * event, so listeners run after the flush. SetItemUse is the exception and sends no event.
 */
#include "profile/PlayerMan.h"

#include "core/AudioPlayer.h"
#include "core/TTEventDispatcher.h"
#include "profile/DiamondsUpdate.h"
#include "progression/Constant.h"

#include <memory>

// A negative amount lowers the balance and plays no sound. The event carries the new balance and
// the change: 100 plus 20 sends 120 and 20.
void PlayerMan::AddDiamonds(int diamonds, const std::string& reason, const std::string& buyItemName,
                            int buyItemCount, bool hasAudio) {
    (void)reason;
    (void)buyItemName;
    (void)buyItemCount;
    if (diamonds > 0 && hasAudio) {
        AudioPlayer::Instance()->PlayEffectByKey("add_diamonds");
        AudioPlayer::Instance()->VibrateShort();
    }
    player.diamonds += diamonds;
    FlushToStorage();
    TTEventDispatcher::Instance()->DispatchEvent(Constant::UpdateDiamonds,
                                                 std::make_shared<DiamondsUpdate>(player.diamonds, diamonds));
}

int PlayerMan::GetItemCount(ItemType type) const {
    if (!player.itemMap) return 0;
    auto it = player.itemMap->find(type);
    return it == player.itemMap->end() ? 0 : it->second;
}

bool PlayerMan::UseItem(ItemType type) {
    int count = GetItemCount(type);
    // A count above zero also proves that itemMap exists, so the write below needs no emplace.
    if (count <= 0) return false;
    (*player.itemMap)[type] = count - 1;
    FlushToStorage();
    Dispatch(Constant::UpdateItem);
    return true;
}

void PlayerMan::AddItem(ItemType type, int count) {
    if (!player.itemMap) player.itemMap.emplace();
    (*player.itemMap)[type] += count;
    FlushToStorage();
    Dispatch(Constant::UpdateItem);
}

void PlayerMan::SetItem(ItemType type, int count) {
    if (!player.itemMap) player.itemMap.emplace();
    (*player.itemMap)[type] = count;
    FlushToStorage();
    Dispatch(Constant::UpdateItem);
}

// Marks are kept per item type, then per level key. Clearing stores false instead of erasing, and
// IsItemUse reads that like a missing entry.
void PlayerMan::SetItemUse(ItemType type, LevelListType levelType, int levelId, bool inUse) {
    if (!player.itemUseDict) player.itemUseDict.emplace();
    (*player.itemUseDict)[type][PlayerInfo::LevelKey(levelType, levelId)] = inUse;
    FlushToStorage();
}

bool PlayerMan::IsItemUse(ItemType type, LevelListType levelType, int levelId) const {
    if (!player.itemUseDict) return false;
    auto kind = player.itemUseDict->find(type);
    if (kind == player.itemUseDict->end()) return false;
    auto it = kind->second.find(PlayerInfo::LevelKey(levelType, levelId));
    return it != kind->second.end() && it->second;
}
