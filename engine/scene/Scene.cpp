/*
 * Keeps a current and a persistent scene and drives their components each frame. UpdateComponents
 * works on a snapshot, while destruction and scene changes asked for meanwhile are queued until
 * EndOfFrame. A switch runs the old scene's destroy hooks, replaces the scene and calls the
 * builder registered under the new name. All of this state sits in one shared manager.
 */
#include "engine/scene/Scene.h"

#include "engine/app/FaultGuard.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/GuardedHooks.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    raw->parent_ = nullptr;
    raw->SetSceneRecursive(this);
    roots_.push_back(std::move(obj));
    return raw;
}

// By index: a hook may make new roots (a manager on first use), which move
// the list and get their hooks too.
void Scene::RunDestroyHooks() {
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->RunDestroyHooks();
}

// Searches roots only, and the first match in order wins.
GameObject* Scene::FindRoot(const std::string& n) const {
    for (auto& r : roots_)
        if (r->name == n && !r->IsDestroyRequested()) return r.get();
    return nullptr;
}

SceneManager& SceneManager::Get() {
    static SceneManager instance;
    return instance;
}

// An empty scene stands in before the first load, so ActiveScene has something to return from the
// start.
SceneManager::SceneManager()
    : current_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("LoadScene: no scene named " + name);
        return;
    }
    // Only noted here, so a second call in the same frame replaces the first.
    pendingScene_ = name;
}

const std::string& SceneManager::CurrentSceneName() const { return current_->name; }

Scene& SceneManager::ActiveScene() { return *current_; }

void SceneManager::ForEachLoadedObject(const std::function<void(GameObject&)>& fn) {
    for (Scene* s : {persistent_.get(), current_.get()}) {
        // By index, since fn may add roots and move the list. Persistent roots come first, so
        // FindObjectOfType prefers them.
        for (size_t i = 0; i < s->roots_.size(); ++i) {
            GameObject* r = s->roots_[i].get();
            fn(*r);
            r->ForEachDescendant(fn);
        }
    }
}

void SceneManager::UpdateComponents() {
    ++frameCount_;
    // A snapshot, so hooks may add, move or destroy objects safely.
    std::vector<Ref<Component>> list;
    ForEachLoadedObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        for (auto& c : g.components_)
            if (c->enabled && c->awoken_) list.emplace_back(c.get());
    });
    for (auto& ref : list) {
        Component* c = ref.get();
        // Checked again because an earlier hook may have destroyed or disabled this component.
        if (!c || !c->IsActiveAndEnabled() || c->started_) continue;
        // Set before the call, so a Start that throws is not run again if the component is later
        // enabled.
        c->started_ = true;
        CallHook(*c, &Component::Start, "Start");
    }
    // A separate pass, so the first Update comes after the Start calls of the whole snapshot.
    // Components made by these hooks wait for the next frame's snapshot.
    for (auto& ref : list) {
        Component* c = ref.get();
        if (c && c->IsActiveAndEnabled() && c->started_) CallHook(*c, &Component::Update, "Update");
    }
}

void SceneManager::RequestDestroy(GameObject* obj) {
    // An object under a dying ancestor also counts as requested, so it is not queued but goes with
    // that ancestor.
    if (!obj || obj->IsDestroyRequested()) return;
    obj->MarkDestroyRequested();
    destroyObjects_.emplace_back(obj);
}

void SceneManager::RequestDestroy(Component* c) {
    if (!c || c->IsDestroyRequested()) return;
    destroyComponents_.emplace_back(c);
    c->MarkDestroyRequested();
}

void SceneManager::MoveToPersistent(GameObject* root) {
    // An object already in the persistent scene stays where it is.
    if (root->scene_ == persistent_.get()) return;
    auto self = root->DetachFromOwner();
    if (self) persistent_->AddRoot(std::move(self));
}

void SceneManager::FlushDestroys() {
    // Destroy hooks may ask for more destruction; loop until quiet.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Takes the batch out first, because an OnDestroy may queue more and would otherwise grow
        // the vector being walked.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            // get() would give null for anything marked for destruction; here only an expired
            // token, meaning already deleted, should skip it.
            Component* c = ref.getEvenIfDestroying();
            if (!c) continue;
            GameObject* owner = c->gameObject_;
            if (c->awoken_) CallHook(*c, &Component::OnDestroy, "OnDestroy");
            c->awoken_ = false;
            auto& list = owner->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
        }
        // Objects follow components, so a component queued along with its object has had its hook
        // and left the list by now.
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs) {
            GameObject* g = ref.getEvenIfDestroying();
            if (!g) continue;
            g->RunDestroyHooks();
            auto owned = g->DetachFromOwner();  // deleted here with its children
        }
    }
}

bool SceneManager::Enter(const std::string& name) {
    // The old scene goes first, with its destroy hooks.
    current_->RunDestroyHooks();
    current_ = std::make_unique<Scene>(name);
    // The old scene's hooks may have queued persistent objects. Refs to objects deleted with that
    // scene have expired and are skipped.
    FlushDestroys();
    Log::Info("LoadScene:" + name);
    try {
        builders_[name](*current_);
    } catch (const std::exception& e) {
        FaultGuard::Report("scene " + name + " not loaded", e);
        return false;
    }
    // Set only after the builder returns, so a scene that failed does not become the fallback.
    lastLoaded_ = name;
    if (onSceneLoaded) onSceneLoaded(name);
    return true;
}

void SceneManager::SwitchScene() {
    std::string name = std::move(pendingScene_);
    // Emptied before Enter, so a LoadScene made by a destroy hook or the builder stays pending for
    // the next EndOfFrame.
    pendingScene_.clear();
    Input::Get().OnScreenChanged();
    // With "Menu" as the last good scene, a failing "Level" leads back to "Menu", but a failing
    // "Menu" is not tried twice.
    if (Enter(name)) return;
    // A scene that cannot be built: back to the last one that could.
    if (!lastLoaded_.empty() && lastLoaded_ != name) Enter(lastLoaded_);
}

void SceneManager::EndOfFrame() {
    // Runs before the switch, so hooks of queued objects still see the old scene as current.
    FlushDestroys();
    if (!pendingScene_.empty()) SwitchScene();
}

// Both scenes run their hooks before either is deleted. Queued destruction is dropped, and so is a
// LoadScene made by those hooks, since pendingScene_ is cleared afterwards. Builders stay
// registered, so scenes can be loaded again.
void SceneManager::UnloadAll() {
    current_->RunDestroyHooks();
    persistent_->RunDestroyHooks();
    destroyObjects_.clear();
    destroyComponents_.clear();
    current_ = std::make_unique<Scene>("");
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    pendingScene_.clear();
    lastLoaded_.clear();
}

}  // namespace engine
