/*
 * Ties each dialog component class to the name its template uses; if a class is renamed, the
 * string must still match the template.
 */
#include "online/OnlineComponents.h"

#include "engine/scene/Prefab.h"
#include "online/FBLoginComponent.h"
#include "online/NetworkCheckComponent.h"

void RegisterOnlineComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<FBLoginComponent>("FBLoginComponent");
    ComponentRegistry::Register<NetworkCheckComponent>("NetworkCheckComponent");
}
