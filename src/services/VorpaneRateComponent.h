#pragma once
#include "core/DialogComponent.h"

// The rating dialog: five stars open the game's store page and mark the
// profile rated; closing it leaves the profile as it was.
class VorpaneRateComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/RateView";

    // Makes and opens the dialog; null (reported) when its template cannot be shown.
    static VorpaneRateComponent* CreateAndPop();

    void Bind(engine::PrefabRefs& refs) override;
    void On5StarClicked();
    void CloseClicked();
};

// Adds the rating dialog's components to the registry.
void RegisterRateComponents();
