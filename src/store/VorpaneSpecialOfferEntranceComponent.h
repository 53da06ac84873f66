#pragma once
#include "engine/scene/Component.h"

class TTEvent;

// A starter-pack button: shown only while the pack has not been granted;
// a press opens the starter-pack dialog.
class VorpaneSpecialOfferEntranceComponent : public engine::Component {
public:
    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void OnDestroy() override;
    void Refresh();
    void OnSpecialOffer(const TTEvent& e);
    void OnPurchasedClicked();
};
