/*
 * Ties the HUD's component classes to the strings that templates name them by. The strings are a
 * contract with the templates: a class can be renamed freely, but a changed string must be changed
 * in the templates too.
 */
#include "store/HudComponents.h"

#include "engine/scene/Prefab.h"
#include "store/CoinsManager.h"
#include "store/DiamondsCollect.h"
#include "store/DiamondsComponent.h"
#include "store/ItemCount.h"
#include "store/StarterPackContents.h"
#include "store/VorpaneLimitOfferComponent.h"
#include "store/VorpaneRemoveAdsComponent.h"
#include "store/VorpaneSpecialOfferEntranceComponent.h"

void RegisterHudComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<DiamondsComponent>("DiamondsComponent");
    ComponentRegistry::Register<ItemCount>("ItemCount");
    ComponentRegistry::Register<CoinsManager>("CoinsManager");
    ComponentRegistry::Register<DiamondsCollect>("DiamondsCollect");
    // This class is declared in StarterPackContents.h, not in a header of its own name.
    ComponentRegistry::Register<SpecialOfferView>("SpecialOfferView");
    ComponentRegistry::Register<VorpaneLimitOfferComponent>("VorpaneLimitOfferComponent");
    ComponentRegistry::Register<VorpaneRemoveAdsComponent>("VorpaneRemoveAdsComponent");
    ComponentRegistry::Register<VorpaneSpecialOfferEntranceComponent>("VorpaneSpecialOfferEntranceComponent");
}
