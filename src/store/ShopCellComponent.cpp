/*
 * Handles the parts common to the shop's cells: finding the template nodes, storing the entry and
 * switching between the free and the paid look. InitWith stores the entry and calls the subclass's
 * Refresh, which can build on the two protected helpers.
 */
#include "store/ShopCellComponent.h"

#include "core/Utils.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"

void ShopCellComponent::Bind(engine::PrefabRefs& refs) {
    imgItem = refs.Get<engine::Image>("imgItem");
    lblCount = refs.Get<engine::Label>("lblCount");
    lblPrice = refs.Get<engine::Label>("lblPrice");
    ndWatchAds = refs.Object("ndWatchAds");
    ndPurchase = refs.Object("ndPurchase");
    // The whole cell is the button: a small price pill is hard to hit.
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { PurchaseClicked(); };
}

void ShopCellComponent::InitWith(const StoreConfigPtr& config, int entryIndex) {
    storeConfig = config;
    // Both fields are set before Refresh, which is where a subclass reads them.
    index = entryIndex;
    Refresh();
}

bool ShopCellComponent::ShowPriceOrVideo(const std::string& priceText) {
    if (!storeConfig) {
        // False tells the caller to stop: without an entry there is nothing to draw, and
        // ShowNativeImage would read through a null pointer.
        gameObject()->SetActive(false);
        return false;
    }
    // Undoes the hiding above when a cell that had no entry is given one.
    gameObject()->SetActive(true);
    // A price of 0 or below counts as free; 0.99 shows the purchase node and the price.
    bool free = storeConfig->price <= 0.f;
    ndWatchAds->SetActive(free);
    ndPurchase->SetActive(!free);
    lblPrice->gameObject()->SetActive(!free);
    lblPrice->SetText(priceText);
    return true;
}

void ShopCellComponent::ShowNativeImage() {
    Utils::SetSpriteFrame(imgItem, "UI", storeConfig->image);
    if (const engine::Sprite* s = Utils::GetSpriteFrame("UI", storeConfig->image))
        if (auto* rect = imgItem->gameObject()->GetComponent<engine::UIRect>())
            rect->size = {static_cast<float>(s->w), static_cast<float>(s->h)};
}
