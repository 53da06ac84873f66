#pragma once
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

// Base of every manager: one instance per type, created on first use on a
// hidden object that survives scene changes. A second copy brought by a later
// scene removes itself at once.
template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* live = instance_.get()) return live;
        if (T* found = engine::SceneManager::Get().FindObjectOfType<T>()) {
            instance_ = engine::Ref<T>(found);
            return found;
        }
        auto* holder = engine::GameObject::Create("");
        holder->hidden = true;
        holder->AddComponent<T>();  // its creation hook registers it
        return instance_.get();
    }
    static bool HasInstance() { return static_cast<bool>(instance_); }

    void Awake() override {
        engine::GameObject::DontDestroyOnLoad(gameObject());
        if (T* live = instance_.get(); live && live != this) {
            engine::GameObject::Destroy(gameObject());
            return;
        }
        instance_ = engine::Ref<T>(static_cast<T*>(this));
        SingletonInit();
    }
    virtual void SingletonInit() {}

private:
    static inline engine::Ref<T> instance_;
};
