#pragma once
#include "core/DialogComponent.h"
#include "profile/ItemType.h"

#include <functional>

// The keep dialog after a skin was tried: buy it now or give it back.
class VorpanePurchaseSkinComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/PurchaseSkinView";
    // `closeCallback` receives whether the skin was kept.
    static VorpanePurchaseSkinComponent* CreateAndPop(int skinId, ItemType type, std::function<void(bool)> closeCallback);
};
