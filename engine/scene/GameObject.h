#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

namespace Layers {
constexpr int Default = 0;
constexpr int UI = 5;
constexpr int Player = 8;
constexpr int Diamond = 9;
int FromName(const std::string& name);  // -1 when unknown
const char* Name(int layer);
}  // namespace Layers

// A node of the scene graph: name, tag, layer, active flag, a 2D transform
// (position with z, rotation about the view axis in degrees, scale) and children
// in order. Parents own their children; scenes own the roots.
class GameObject : public Object {
public:
    // Makes an object at the root of the current scene, or under `parent`.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Asks for removal at the end of the frame; destroy hooks run then.
    static void Destroy(GameObject* obj);
    static void DestroyComponent(Component* c);
    // Removes an object at once: destroy hooks run inside this call. The caller
    // must not touch the object (or anything it owned) afterwards.
    static void DestroyImmediate(GameObject* obj);
    // Keeps an object alive across scene changes (a child leaves its parent).
    static void DontDestroyOnLoad(GameObject* obj);

    ~GameObject() override;
    // True while it or an ancestor is being destroyed.
    bool IsDestroyRequested() const override;

    std::string name;
    std::string tag = "Untagged";
    int layer = Layers::Default;
    bool hidden = false;  // hidden helper objects (singletons)

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active) { active_ = active; }

    // Transform.
    glm::vec3 localPosition{0.f};
    float localRotation = 0.f;
    glm::vec3 localScale{1.f};
    glm::mat3 LocalMatrix() const;
    glm::mat3 WorldMatrix() const;
    glm::vec3 WorldPosition() const;
    void SetWorldPosition(const glm::vec3& p);
    glm::vec2 TransformPoint(const glm::vec2& local) const;
    glm::vec2 InverseTransformPoint(const glm::vec2& world) const;

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return children_[i].get(); }
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    // Takes ownership of a detached object (prefab building).
    GameObject* AddChild(std::unique_ptr<GameObject> child);
    void SetAsLastSibling();
    int SiblingIndex() const;
    GameObject* Find(const std::string& childName) const;  // depth-first, descendants only
    void ForEachDescendant(const std::function<void(GameObject&)>& fn);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), true);
        return raw;
    }
    void AttachComponent(std::unique_ptr<Component> c, bool awakeNow);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) {
        std::vector<T*> out;
        CollectComponents<T>(*this, out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    static void MarkAwoken(Component& c) { c.awoken_ = true; }

private:
    friend class Scene;
    friend class SceneManager;
    template <class T>
    static void CollectComponents(GameObject& g, std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !g.active_) return;
        for (auto& c : g.components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyRequested()) out.push_back(t);
        for (auto& ch : g.children_) CollectComponents<T>(*ch, out, includeInactive);
    }
    std::unique_ptr<GameObject> DetachFromOwner();
    void SetSceneRecursive(Scene* s);
    void RunDestroyHooks();

    bool active_ = true;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
