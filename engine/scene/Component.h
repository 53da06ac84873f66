#pragma once
#include "engine/scene/Object.h"

#include <string>

namespace engine {

class GameObject;
class Props;
class PrefabRefs;

// A behaviour attached to a scene object. Hooks: Awake when created, Start before
// its first frame, Update once per frame while active, OnDestroy when removed.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    bool enabled = true;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

    // Prefab support: read own properties, then bind scene references by name.
    virtual void Load(const Props&) {}
    virtual void Bind(PrefabRefs&) {}
    // A fresh component with the same settings, for copying objects (the slicer).
    virtual Component* CloneInto(GameObject&) const { return nullptr; }

    bool IsActiveAndEnabled() const;
    // Also true while the object (or an ancestor) is being destroyed.
    bool IsDestroyRequested() const override;

private:
    friend class GameObject;
    friend class SceneManager;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace engine
