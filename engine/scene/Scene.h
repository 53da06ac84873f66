#pragma once
#include "engine/scene/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One loaded scene: its root objects in order.
class Scene {
public:
    explicit Scene(std::string n) : name(std::move(n)) {}
    ~Scene();
    std::string name;
    std::vector<std::unique_ptr<GameObject>>& roots() { return roots_; }
    GameObject* AddRoot(std::unique_ptr<GameObject> obj);
    GameObject* FindRoot(const std::string& n) const;

private:
    friend class GameObject;
    friend class SceneManager;
    void RunDestroyHooks();
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Scenes by name, loaded at the end of the frame; objects marked to survive
// live in a scene of their own that is never unloaded.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static SceneManager& Get();

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const;
    // Takes effect at the end of the frame; the old scene's objects are destroyed first.
    void LoadScene(const std::string& name);
    bool HasPendingLoad() const { return !pendingScene_.empty(); }
    const std::string& CurrentSceneName() const;
    Scene* current() { return current_.get(); }
    Scene& persistent() { return *persistent_; }
    // The scene new objects go into.
    Scene& ActiveScene();

    void UpdateComponents();
    // Deferred destruction, then the pending scene change.
    void EndOfFrame();
    void UnloadAll();

    void RequestDestroy(GameObject* obj);
    void RequestDestroy(Component* c);
    void MoveToPersistent(GameObject* root);

    void ForEachLoadedObject(const std::function<void(GameObject&)>& fn);
    template <class T>
    T* FindObjectOfType() {
        T* found = nullptr;
        ForEachLoadedObject([&](GameObject& g) {
            if (!found && !g.IsDestroyRequested())
                if (auto* t = g.GetComponent<T>()) found = t;
        });
        return found;
    }
    // Called after every scene load (the name of the new scene).
    std::function<void(const std::string&)> onSceneLoaded;
    int frameCount() const { return frameCount_; }

private:
    SceneManager();
    void FlushDestroys();
    void SwitchScene();
    bool Enter(const std::string& name);  // false when the scene could not be built

    std::map<std::string, Builder> builders_;
    std::unique_ptr<Scene> current_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingScene_;
    std::string lastLoaded_;  // the last scene that was built without a fault
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    int frameCount_ = 0;
};

}  // namespace engine
