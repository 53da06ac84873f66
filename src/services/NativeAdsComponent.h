#pragma once
#include "core/TTEventDispatcher.h"
#include "engine/scene/Component.h"

// A native advert's place on a screen: shown while no dialog is open over it.
// The placements show no native adverts in this game, so nothing appears.
class NativeAdsComponent : public engine::Component {
public:
    float offsetY = 0.f;  // set on the screen
    int popedCount = 0;   // dialogs opened over the screen

    void Load(const engine::Props& p) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDialogPoped(const TTEvent&);
    void OnDialogClosed(const TTEvent&);
};

void RegisterAdsComponents();
