/*
 * Registers the reward popup and the lucky spin under the names their templates refer to.
 */
#include "store/StoreComponents.h"

#include "engine/scene/Prefab.h"
#include "store/GetItemComponent.h"
#include "store/LuckySpinComponent.h"

void RegisterStoreComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GetItemComponent>("GetItemComponent");
    ComponentRegistry::Register<LuckySpinComponent>("LuckySpinComponent");
}
