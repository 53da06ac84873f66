#pragma once
#include "store/ShopCellComponent.h"

// A cell of the diamonds tab: an entry sold for money (a diamond pack, the
// removal of ads, the starter pack), or free for a rewarded video.
class VorpaneShopItemComponent : public ShopCellComponent {
public:
    engine::GameObject* ndPopular = nullptr;
    // On the pack cell only: what the starter pack holds.
    engine::Label* lblPackHints = nullptr;
    engine::Label* lblPackDiamonds = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    void Refresh() override;
    void PurchaseClicked() override;
};
