// A fault inside the frame loop: what threw is named in one log line and
// disabled, the player is told, and the game goes on.
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "engine/app/RunHealth.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::RunFault;
using engine::RunHealth;

// Shared by the FaultyPart objects; while it is empty, no hook throws.
std::string failIn;  // the hook that throws

class FaultyPart : public engine::Component {
public:
    int updates = 0;
    void Awake() override { MaybeFail("Awake"); }
    void Start() override { MaybeFail("Start"); }
    void OnDestroy() override { MaybeFail("OnDestroy"); }
    void Update() override {
        // Counted before the throw, so an update that fails still shows in the count.
        ++updates;
        MaybeFail("Update");
    }
    static void MaybeFail(const std::string& hook) {
        if (failIn == hook) throw engine::AssetError("Parts/Faulty.json: cut short in " + hook);
    }
};

class Steady : public engine::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// False when no dialog is open, as well as when the top one is not a notice.
bool NoticeOnTop() {
    engine::GameObject* top = DialogManager::Instance()->Top();
    return top && top->GetComponent<NoticeComponent>() != nullptr;
}

class FaultGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentRegistry::Register<FaultyPart>("FaultyPart");
        game.LoadScene("StartScene");
        game.RunFrames(2);
        // Loading the start scene may log lines or open dialogs of its own; both are cleared so
        // that the tests see just what they cause.
        engine::Log::ClearHistory();
        DialogManager::Instance()->CloseAll();
    }
    // Runs before the harness member is destroyed, so a part still alive then does not throw from
    // its OnDestroy while the scene is unloaded.
    void TearDown() override { failIn.clear(); }
    GameHarness game;
};

TEST_F(FaultGuardTest, AHookThatThrowsIsDisabledAndNamedOnce) {
    for (const char* hook : {"Awake", "Start", "Update", "OnDestroy"}) {
        SCOPED_TRACE(hook);
        engine::Log::ClearHistory();
        RunHealth::Reset();
        // Set before the part is added, so that Awake can already throw.
        failIn = hook;
        auto* steady = engine::GameObject::Create("steady")->AddComponent<Steady>();
        const std::string name = std::string("broken in ") + hook;
        auto* part = engine::GameObject::Create(name);
        auto* faulty = part->AddComponent<FaultyPart>();
        game.RunFrames(1);
        // OnDestroy needs the object to be destroyed first. Both branches run four more frames,
        // which with the one above makes the five updates expected of the steady component.
        if (failIn == "OnDestroy") {
            engine::GameObject::Destroy(part);
            game.RunFrames(4);
            // The search goes by name, because the pointers to the part and its object must not be
            // used once it is destroyed.
            bool left = false;
            engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) { left |= g.name == name; });
            EXPECT_FALSE(left) << "it is gone all the same";
        } else {
            game.RunFrames(4);
            EXPECT_FALSE(faulty->enabled);
            // One when Update itself threw; a part that failed in Awake or Start was disabled
            // before it could update.
            EXPECT_LE(faulty->updates, 1);
        }
        EXPECT_EQ(steady->updates, 5) << "the rest of the scene goes on";
        // Several frames have passed since the throw, so a single line shows that the broken hook
        // was not run again.
        EXPECT_EQ(engine::Log::CountLinesContaining("cut short in"), 1);
        // For Update the line reads: FaultyPart.Update on "broken in Update": Parts/Faulty.json:
        // cut short in Update.
        EXPECT_TRUE(engine::Log::HasLineContaining(std::string("FaultyPart.") + hook + " on \"" + name +
                                                   "\": Parts/Faulty.json: cut short in " + hook));
        EXPECT_TRUE(RunHealth::Has(RunFault::AssetError));
        EXPECT_TRUE(NoticeOnTop());
        // Closes the notice, so that the next round passes only if its own fault opens one.
        DialogManager::Instance()->CloseAll();
    }
}

TEST_F(FaultGuardTest, ATimerThatThrowsEndsOnlyItself) {
    bool later = false;
    engine::Timeline::Get().After(0.f, [] { throw engine::AssetError("Effects/Spark.json: file not found"); });
    // Due later than the throwing timer, so it runs only if the timeline goes on after the fault.
    engine::Timeline::Get().After(0.05f, [&] { later = true; });
    game.RunFrames(10);
    EXPECT_TRUE(later);
    EXPECT_EQ(engine::Log::CountLinesContaining("tween: Effects/Spark.json: file not found"), 1);
    EXPECT_TRUE(RunHealth::Has(RunFault::AssetError));
}

TEST_F(FaultGuardTest, AButtonWhoseActionThrowsLeavesTheScreenWorking) {
    auto* g = engine::GameObject::Create("btnBroken");
    auto* button = g->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick = [&] {
        ++clicks;
        throw engine::AssetError("Prefabs/Shop.json: missing scene references: lblPrice");
    };
    // Called directly from the test, so an exception that got out of Click would end the test
    // here. Both clicks reach the action, yet the same message is logged once.
    button->Click();
    button->Click();
    game.RunFrames(1);
    EXPECT_EQ(clicks, 2) << "a button stays usable";
    EXPECT_EQ(engine::Log::CountLinesContaining("button \"btnBroken\": Prefabs/Shop.json"), 1);
    EXPECT_TRUE(NoticeOnTop());
}

TEST_F(FaultGuardTest, ASceneThatCannotBeBuiltGoesBackToTheLastOneThatCould) {
    // The builder throws at once, so LoadScene has to deal with the error itself and fall back to
    // the StartScene that SetUp loaded.
    engine::SceneManager::Get().Register("BrokenTestScene", [](engine::Scene&) {
        throw engine::AssetError("Scenes/BrokenTestScene.json:3:1: invalid JSON");
    });
    game.LoadScene("BrokenTestScene");
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "StartScene");
    EXPECT_EQ(engine::Log::CountLinesContaining("scene BrokenTestScene not loaded: Scenes/BrokenTestScene.json:3:1"), 1);
    EXPECT_TRUE(RunHealth::Has(RunFault::AssetError));
    game.RunFrames(2);
    EXPECT_TRUE(NoticeOnTop());
}

}  // namespace
