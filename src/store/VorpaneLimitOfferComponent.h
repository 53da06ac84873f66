#pragma once
#include "core/DialogComponent.h"
#include "progression/ConfigRecords.h"

namespace engine {
class Label;
}

// The starter-pack dialog: what the pack holds, its price, and a buy button
// that takes the pack through the store.
class VorpaneLimitOfferComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/PackView";
    engine::Label* lblPrice = nullptr;
    engine::Label* lblHintCount = nullptr;
    engine::Label* lblDiamondCount = nullptr;
    StoreConfigPtr config;  // the store entry of the starter pack

    // Null when the template cannot be made (reported, nothing else changes).
    static VorpaneLimitOfferComponent* CreateAndPop();

    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void OnPurchasedClicked();
    void CloseClicked();
};
