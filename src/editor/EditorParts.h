#pragma once
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"

#include <functional>
#include <string>

// A widget's own controls are found under its own object, so a screen can
// hold several widgets of one kind with the same child names.
namespace EditorParts {

inline engine::GameObject* Child(engine::GameObject* self, const std::string& name) {
    return self ? self->Find(name) : nullptr;
}

template <class T>
T* Get(engine::GameObject* self, const std::string& name) {
    engine::GameObject* g = Child(self, name);
    return g ? g->GetComponent<T>() : nullptr;
}

inline void OnPress(engine::GameObject* self, const std::string& name, std::function<void()> action) {
    if (auto* b = Get<engine::Button>(self, name)) b->onClick = std::move(action);
}

}  // namespace EditorParts
