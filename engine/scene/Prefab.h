#pragma once
#include "engine/scene/GameObject.h"

#include <functional>
#include <typeinfo>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Scene references of a prefab's components, bound by object name: the field
// `lblSliceCount` binds to the descendant named "lblSliceCount".
class PrefabRefs {
public:
    PrefabRefs(GameObject& root, std::string where) : root_(root), where_(std::move(where)) {}
    GameObject* Object(const std::string& name);  // required
    GameObject* Optional(const std::string& name);
    template <class T>
    T* Get(const std::string& name) {
        GameObject* g = Object(name);
        if (!g) return nullptr;
        T* c = g->GetComponent<T>();
        if (!c) missing_.push_back(name + " (wrong kind of object)");
        return c;
    }
    // Binds the button on the object `name` to a method of `self`.
    template <class C>
    void BindButton(const std::string& name, C* self, void (C::*handler)());
    const std::vector<std::string>& missing() const { return missing_; }
    const std::string& where() const { return where_; }

private:
    GameObject& root_;
    std::string where_;
    std::vector<std::string> missing_;
};

}  // namespace engine
#include "engine/ui/UI.h"
namespace engine {

template <class C>
void PrefabRefs::BindButton(const std::string& name, C* self, void (C::*handler)()) {
    if (auto* b = Get<Button>(name)) b->onClick = [self, handler] { (self->*handler)(); };
}

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Register(const std::string& name, Factory f);
    template <class T>
    static void Register(const std::string& name) {
        Register(name, [] { return std::make_unique<T>(); });
        RememberName(typeid(T), name);
    }
    static std::unique_ptr<Component> Make(const std::string& name);
    // The name a component's class was registered under, or "".
    static std::string NameOf(const Component& c);

private:
    static void RememberName(const std::type_info& type, const std::string& name);
};

// Prefabs: JSON trees of scene objects (docs/level-format.md).
class Prefab {
public:
    // Loads the template at a resource path (cached) and makes an instance under
    // `parent` (or at the scene root). Throws AssetError naming the file on a
    // bad template; nothing is added to the scene then.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
    // The same from a template's text (not cached); `where` names it in errors.
    static GameObject* InstantiateText(const std::string& text, const std::string& where, GameObject* parent = nullptr);
};

}  // namespace engine
