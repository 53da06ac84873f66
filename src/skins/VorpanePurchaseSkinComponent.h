#pragma once
#include "core/DialogComponent.h"
#include "profile/ItemType.h"

#include <functional>

namespace engine {
class Image;
class Label;
}  // namespace engine

// The keep dialog after a skin was tried: buy it now or give it back.
class VorpanePurchaseSkinComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/PurchaseSkinView";
    // `closeCallback` receives whether the skin was kept.
    static VorpanePurchaseSkinComponent* CreateAndPop(int skinId, ItemType type, std::function<void(bool)> closeCallback);

    engine::Image* skinImage = nullptr;
    engine::Label* lblPrice = nullptr;
    engine::Label* lblInfo = nullptr;
    std::function<void(bool)> closeCallback;
    int skinConfigId = 0;
    ItemType skinType = ItemType::SKIN;
    bool purchased = false;

    void InitWith(int skinId, ItemType type, std::function<void(bool)> callback);
    int Price() const;
    void BuyClicked();
    void WatchVideoClicked();
    void CloseClicked();

    void Bind(engine::PrefabRefs& refs) override;

private:
    void Keep();
    void CloseDialog();
};
