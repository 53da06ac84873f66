#pragma once
#include "engine/scene/Component.h"

class TTEvent;

// The remove-ads button: shown only while adverts are on; a press buys their
// removal through the store.
class VorpaneRemoveAdsComponent : public engine::Component {
public:
    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void OnDestroy() override;
    void Refresh();
    void OnRemoveAds(const TTEvent& e);
    void OnPurchasedClicked();
};
