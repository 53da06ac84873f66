#pragma once

// The shop's tabs.
enum class ShopType : int { None = 0, Diamonds = 1, Item = 2, Item2 = 3 };
