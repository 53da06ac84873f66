/*
 * Turns a shop entry's type and price into a label, a price text, a diamond cost or a granted
 * reward. The functions keep no state and do not call each other; only GrantItemEntry acts on the
 * game, through StoreMan's reward dialogs.
 */
#include "store/ShopEntryRules.h"

#include "store/StoreMan.h"

#include <charconv>
#include <cmath>

namespace ShopEntryRules {

std::string RewardLabel(StoreType type, Cell cell) {
    switch (type) {
        case StoreType::RemoveAds: return "remove_ads";
        case StoreType::Diamonds: return "store_diamonds";
        case StoreType::Hint: return "store_hint";
        case StoreType::Memory: return "store_remember";
        case StoreType::Magnet: return "store_magnet";
        case StoreType::Shield: return "store_shield";
        // The one type whose label depends on the cell: a store cell reports it like an unlisted
        // type.
        case StoreType::StepBack: return cell == Cell::Item ? "store_step_back" : "store_none";
        default: return "store_none";
    }
}

std::string MoneyText(float price) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, price);
    // If the conversion failed, the text would be a bare "$".
    return "$" + std::string(buf, ec == std::errc() ? end : buf);
}

int DiamondPrice(float price) {
    // NaN and infinity have no whole-number value, so they cost 0.
    if (!std::isfinite(price)) return 0;
    // Clamped before the cast, because converting a float outside int's range is undefined. The
    // limit is 2^31 - 128, the largest float below 2^31. So 12.9 gives 12, -3.7 gives -3 and
    // 3000000000 gives 2147483520.
    return static_cast<int>(std::trunc(std::fmin(std::fmax(price, -2147483520.f), 2147483520.f)));
}

void GrantItemEntry(const StoreConfig& entry) {
    auto* store = StoreMan::Instance();
    switch (entry.type) {
        case StoreType::Hint: store->ShowGetProItemDlg(ItemType::HINT, entry.count, nullptr); break;
        case StoreType::Memory: store->ShowGetProItemDlg(ItemType::REMEMBER, entry.count, nullptr); break;
        case StoreType::Diamonds: store->ShowDiamondsDlg(entry.count, nullptr); break;
        // The game has no use for these yet; a table that sells them gets the item all the same.
        case StoreType::Magnet: store->ShowGetProItemDlg(ItemType::MAGNET, entry.count, nullptr); break;
        case StoreType::Shield: store->ShowGetProItemDlg(ItemType::SHIELD, entry.count, nullptr); break;
        case StoreType::StepBack: store->ShowGetProItemDlg(ItemType::STEP_BACK, entry.count, nullptr); break;
        // Types not listed, such as RemoveAds, grant nothing here.
        default: break;
    }
}

}  // namespace ShopEntryRules
