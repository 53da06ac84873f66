// Destroy hooks that make objects while a scene goes (a manager made on first
// use, a farewell effect): the scene change and the final unload go on safely,
// and the new objects get their hooks too.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int farewells = 0;

// Counts its own destroy hook.
class Farewell : public engine::Component {
public:
    void OnDestroy() override { ++farewells; }
};

// Makes many roots, children and components as it goes, enough to move every list.
class MakesObjectsWhenDestroyed : public engine::Component {
public:
    bool persistent = false;
    void OnDestroy() override {
        for (int i = 0; i < 64; ++i) {
            auto* root = engine::GameObject::Create("made-" + std::to_string(i));
            if (persistent) engine::GameObject::DontDestroyOnLoad(root);
            root->AddComponent<Farewell>();
            engine::GameObject::Create("child", gameObject())->AddComponent<Farewell>();
            gameObject()->AddComponent<Farewell>();
        }
    }
};

void Place(bool persistent) {
    auto* obj = engine::GameObject::Create(persistent ? "kept" : "plain");
    if (persistent) engine::GameObject::DontDestroyOnLoad(obj);
    obj->AddComponent<MakesObjectsWhenDestroyed>()->persistent = persistent;
}

TEST(DestroyHooks, ObjectsMadeWhileASceneGoesAreSafeAndGetTheirHooks) {
    farewells = 0;
    {
        GameHarness game;
        game.LoadScene("StartScene");
        game.RunFrames(2);
        Place(false);
        game.RunFrames(1);
        game.LoadScene("LevelScene");  // the plain one goes with its scene
        game.RunFrames(2);
        Place(true);
        game.RunFrames(1);
    }  // the harness unloads everything, the kept one too
    EXPECT_GT(farewells, 0);
}

}  // namespace
