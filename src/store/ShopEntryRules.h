#pragma once
#include "progression/ConfigRecords.h"

#include <string>

// What the shop's cells do with an entry, beside how they show it.
namespace ShopEntryRules {

enum class Cell { Store, Item };

// The rewarded video's analytics label for a free entry of this type.
std::string RewardLabel(StoreType type, Cell cell);

// "$" and the price as a float's shortest text: 0.99 -> "$0.99", 3 -> "$3".
std::string MoneyText(float price);

// The price in whole diamonds (the fraction is dropped).
int DiamondPrice(float price);

// An entry of the item table: the item or diamonds arrive when the reward
// popup closes.
void GrantItemEntry(const StoreConfig& entry);

}  // namespace ShopEntryRules
