#pragma once

// A/B tests the player may be grouped in; keys of the profile's `abTest`, stored as numbers.
enum class ABTestType : int { Level = 1, ManRange = 2, PurchaseSkin2 = 12 };
