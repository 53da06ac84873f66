/*
 * Registers the shop's dialog, its page and its two cell classes by name. Templates find them
 * through these strings, so a string changed here must be changed there as well.
 */
#include "store/ShopComponents.h"

#include "engine/scene/Prefab.h"
#include "store/VorpaneShopComponent.h"
#include "store/VorpaneShopItemComponent.h"
#include "store/VorpaneShopPageComponent.h"
#include "store/VorpaneShopPropItemComponent.h"

void RegisterShopComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<VorpaneShopComponent>("VorpaneShopComponent");
    ComponentRegistry::Register<VorpaneShopPageComponent>("VorpaneShopPageComponent");
    ComponentRegistry::Register<VorpaneShopItemComponent>("VorpaneShopItemComponent");
    ComponentRegistry::Register<VorpaneShopPropItemComponent>("VorpaneShopPropItemComponent");
}
