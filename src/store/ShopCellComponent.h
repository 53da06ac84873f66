#pragma once
#include "engine/scene/Component.h"
#include "progression/ConfigRecords.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

// What a store cell and an item cell share: the entry, its place in the
// page, and the parts of the template they fill in.
class ShopCellComponent : public engine::Component {
public:
    StoreConfigPtr storeConfig;
    int index = 0;

    engine::Image* imgItem = nullptr;
    engine::Label* lblCount = nullptr;
    engine::Label* lblPrice = nullptr;
    engine::GameObject* ndWatchAds = nullptr;
    engine::GameObject* ndPurchase = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    void InitWith(const StoreConfigPtr& config, int entryIndex);
    virtual void Refresh() = 0;
    virtual void PurchaseClicked() = 0;

protected:
    // Hides the cell without an entry; otherwise shows the watch-ads node for
    // a free entry and the purchase node with the price for the others.
    bool ShowPriceOrVideo(const std::string& priceText);
    // The entry's picture from the "UI" atlas at the size it was drawn.
    void ShowNativeImage();
};
