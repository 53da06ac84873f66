#pragma once
#include "store/ShopCellComponent.h"

// A cell of the items tab: an item sold for diamonds, or free for a rewarded
// video.
class VorpaneShopPropItemComponent : public ShopCellComponent {
public:
    void Refresh() override;
    void PurchaseClicked() override;
};
