/*
 * Implements the tree of scene objects: ownership, transforms, activity and destruction. An object
 * in the tree is owned by its parent's children_ or, without a parent, by its scene's roots_.
 * Activity, destroy requests and world transforms are not cached but worked out by walking up
 * parent_, so a change on an ancestor counts at once. scene_ is stored in each object, so moving a
 * subtree must update it all the way down. Destroy hands the object to SceneManager, while
 * DestroyImmediate runs the hooks and deletes it within the call.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/GuardedHooks.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace Layers {
int FromName(const std::string& name) {
    if (name == "Default") return Default;
    if (name == "UI") return UI;
    if (name == "Player") return Player;
    if (name == "Diamond") return Diamond;
    // Tells an unknown name from Default, whereas Name turns an unknown number into "Default".
    return -1;
}
const char* Name(int layer) {
    switch (layer) {
        case UI: return "UI";
        case Player: return "Player";
        case Diamond: return "Diamond";
        default: return "Default";
    }
}
}  // namespace Layers

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject_ && gameObject_->activeInHierarchy() && !IsDestroyRequested();
}

bool Component::IsDestroyRequested() const {
    return Object::IsDestroyRequested() || (gameObject_ && gameObject_->IsDestroyRequested());
}

bool GameObject::IsDestroyRequested() const {
    // The qualified call below reads one object's own flag; the virtual one would climb the
    // ancestors again at each step.
    for (const GameObject* g = this; g; g = g->parent_)
        if (g->Object::IsDestroyRequested()) return true;
    return false;
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>();
    obj->name = name;
    if (parent) {
        GameObject* raw = obj.get();
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(obj));
        return raw;
    }
    return SceneManager::Get().ActiveScene().AddRoot(std::move(obj));
}

void GameObject::Destroy(GameObject* obj) {
    if (obj) SceneManager::Get().RequestDestroy(obj);
}

void GameObject::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    // Marked before the hooks run, so that a hook asking about this object or its descendants
    // already gets true. The tree is still attached at that point, and parents can be reached.
    obj->MarkDestroyRequested();
    obj->RunDestroyHooks();
    auto owned = obj->DetachFromOwner();  // deleted here with its children
}

void GameObject::DestroyComponent(Component* c) {
    if (c) SceneManager::Get().RequestDestroy(c);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only the object itself survives: a child leaves its parent first.
    if (obj->parent_) obj->SetParent(nullptr, true);
    SceneManager::Get().MoveToPersistent(obj);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->active_) return false;
    return true;
}

glm::mat3 GameObject::LocalMatrix() const {
    // Rotation is in degrees, counter-clockwise. With 90 degrees and a scale of (2, 1), the point
    // (1, 0) goes to (0, 2) before the position is added.
    float r = glm::radians(localRotation);
    float c = std::cos(r), s = std::sin(r);
    // Column-major: scale, then rotate, then translate.
    return glm::mat3(c * localScale.x, s * localScale.x, 0.f,
                     -s * localScale.y, c * localScale.y, 0.f,
                     localPosition.x, localPosition.y, 1.f);
}

glm::mat3 GameObject::WorldMatrix() const {
    glm::mat3 m = LocalMatrix();
    // Each ancestor multiplies from the left, so a point passes through the object's own transform
    // first and the root's last.
    for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

glm::vec3 GameObject::WorldPosition() const {
    glm::mat3 m = WorldMatrix();
    // Depth stays out of the 2D matrix and is a plain sum, untouched by scale or rotation: -1
    // under a parent at 5 gives 4.
    float z = localPosition.z;
    for (const GameObject* p = parent_; p; p = p->parent_) z += p->localPosition.z;
    return {m[2][0], m[2][1], z};
}

void GameObject::SetWorldPosition(const glm::vec3& p) {
    float z = p.z;
    if (parent_) {
        glm::vec2 local = parent_->InverseTransformPoint({p.x, p.y});
        // Undoes the sum of WorldPosition: a world depth of 4 under a parent at 5 is stored as -1.
        for (const GameObject* q = parent_; q; q = q->parent_) z -= q->localPosition.z;
        localPosition = {local.x, local.y, z};
    } else {
        localPosition = p;
    }
}

glm::vec2 GameObject::TransformPoint(const glm::vec2& local) const {
    glm::vec3 w = WorldMatrix() * glm::vec3(local, 1.f);
    return {w.x, w.y};
}

glm::vec2 GameObject::InverseTransformPoint(const glm::vec2& world) const {
    // Needs a non-zero scale on both axes here and in every ancestor, or the matrix has no
    // inverse.
    glm::vec3 l = glm::inverse(WorldMatrix()) * glm::vec3(world, 1.f);
    return {l.x, l.y};
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    // An object without a parent needs its scene_ here. Neither parent_ nor scene_ is changed, so
    // the caller sets them when it puts the object elsewhere.
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    auto self = std::move(*it);
    list.erase(it);
    return self;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Taken before detaching, while the parent chain still describes the old place.
    glm::vec3 world = WorldPosition();
    auto self = DetachFromOwner();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        // An object that becomes a root stays in its own scene; the active one serves only when it
        // has none.
        Scene& target = scene_ ? *scene_ : SceneManager::Get().ActiveScene();
        SetSceneRecursive(&target);
        target.roots_.push_back(std::move(self));
    }
    // Only the position is kept. Rotation and scale remain local values, so an object leaving a
    // rotated parent turns.
    if (worldPositionStays) SetWorldPosition(world);
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    raw->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
    return raw;
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    // Moves this object to the end and keeps the order of the others: B in A B C D gives A C D B.
    if (it != list.end()) std::rotate(it, it + 1, list.end());
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Searches depth first, so a match deep under the first child wins over a direct child further on.
// The object itself is not tested.
GameObject* GameObject::Find(const std::string& childName) const {
    for (auto& c : children_) {
        if (c->name == childName) return c.get();
        if (auto* f = c->Find(childName)) return f;
    }
    return nullptr;
}

void GameObject::ForEachDescendant(const std::function<void(GameObject&)>& fn) {
    // By index, since fn may add children and so move the list; those added at the end are visited
    // too. fn must not delete the object it is given, whose children are walked next.
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* c = children_[i].get();
        fn(*c);
        c->ForEachDescendant(fn);
    }
}

// The owner is set and the component stored before Awake, so the hook can already use both.
// Without awakeNow, awoken_ stays false, and RunDestroyHooks skips OnDestroy until something sets
// it.
void GameObject::AttachComponent(std::unique_ptr<Component> c, bool awakeNow) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (awakeNow) {
        raw->awoken_ = true;
        CallHook(*raw, &Component::Awake, "Awake");
    }
}

// By index: a hook may add children or components, which move the lists.
void GameObject::RunDestroyHooks() {
    // Children go first, so a parent's OnDestroy still finds its own components not yet torn down.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroyHooks();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.awoken_) CallHook(c, &Component::OnDestroy, "OnDestroy");
        // Cleared so that a second run over the same tree does not call OnDestroy again.
        c.awoken_ = false;
    }
}

}  // namespace engine
