/*
 * Ties the skin component classes to text names in the engine's registry, so that a template can
 * name a component and get the C++ type.
 */
#include "skins/SkinComponents.h"

#include "engine/scene/Prefab.h"
#include "skins/VorpaneFreeSkinComponent.h"
#include "skins/VorpanePurchaseSkinComponent.h"
#include "skins/VorpaneSkinComponent.h"
#include "skins/VorpaneSkinItemComponent.h"
#include "skins/VorpaneSkinPageComponent.h"

void RegisterSkinComponents() {
    using engine::ComponentRegistry;
    // The string is the lookup key: if it changes, the templates that use it must change too.
    ComponentRegistry::Register<VorpaneSkinComponent>("VorpaneSkinComponent");
    ComponentRegistry::Register<VorpaneSkinPageComponent>("VorpaneSkinPageComponent");
    ComponentRegistry::Register<VorpaneSkinItemComponent>("VorpaneSkinItemComponent");
    ComponentRegistry::Register<VorpaneFreeSkinComponent>("VorpaneFreeSkinComponent");
    ComponentRegistry::Register<VorpanePurchaseSkinComponent>("VorpanePurchaseSkinComponent");
}
