#pragma once

namespace engine {

class Component;

// Calls a component's hook (Awake, Start, Update, OnDestroy). What the hook throws is
// reported through FaultGuard, naming the component and its object, and the
// component is disabled so it does not fail again every frame.
void CallHook(Component& c, void (Component::*hook)(), const char* hookName);

}  // namespace engine
