#pragma once
#include "core/DialogComponent.h"
#include "store/ShopType.h"

// The shop dialog: the store entries on one tab, the items sold for diamonds
// on the other.
class VorpaneShopComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/ShopView";
    // Null when the template cannot be made (reported, nothing else changes).
    static VorpaneShopComponent* CreateAndPop(ShopType type);
};
