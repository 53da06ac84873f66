/*
 * Catches std::exception from a hook, so a loop over many components goes on with the next one
 * after a fault.
 */
#include "engine/scene/GuardedHooks.h"

#include "engine/app/FaultGuard.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace engine {

void CallHook(Component& c, void (Component::*hook)(), const char* hookName) {
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        c.enabled = false;
        // An unregistered class has an empty name, so its report begins like "component.Update".
        std::string type = ComponentRegistry::NameOf(c);
        GameObject* g = c.gameObject();
        FaultGuard::Report((type.empty() ? "component" : type) + "." + hookName + " on \"" +
                               (g ? g->name : std::string("?")) + "\"",
                           e);
    }
}

}  // namespace engine
