#include "engine/app/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Timeline;
using engine::Tween;

namespace {

struct Marker : engine::Component {};

// Frames of the real loop at a chosen step: the timeline runs before the
// deferred destruction at the end of each frame.
class TimelineTest : public ::testing::Test {
protected:
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine::Application::Get().Frame(dt);
    }
    GameHarness game;
    Timeline& timeline = Timeline::Get();
};

// What is destroyed, relative to what the callback belongs to.
struct OwnerCase {
    std::string name;
    bool ownerIsComponent;  // else the object itself
    bool destroyParent;     // else the owner's own object
};
void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class OwnerBeingDestroyed : public TimelineTest, public ::testing::WithParamInterface<OwnerCase> {
protected:
    // The owner under a parent; destroys what the case says and returns the owner.
    engine::Object* OwnerThenDestroy() {
        auto* parent = GameObject::Create("parent");
        auto* child = GameObject::Create("child", parent);
        engine::Object* owner = child;
        if (GetParam().ownerIsComponent) owner = child->AddComponent<Marker>();
        pending_ = GetParam().destroyParent ? parent : child;
        return owner;
    }
    void DestroyNow() { GameObject::Destroy(pending_); }
    GameObject* pending_ = nullptr;
};

TEST_P(OwnerBeingDestroyed, ATimerDueThisFrameDoesNotFire) {
    bool fired = false;
    timeline.After(0.f, [&] { fired = true; }, OwnerThenDestroy());
    DestroyNow();
    Frames(1);
    EXPECT_FALSE(fired);
    EXPECT_EQ(timeline.Count(), 0u);
}

TEST_P(OwnerBeingDestroyed, AnOwnedTweenStopsBeforeItsNextStep) {
    std::vector<float> seen;
    bool called = false;
    Tween t;
    t.Custom(0.3f, [&](float p) { seen.push_back(p); }).Call([&] { called = true; }).Owner(OwnerThenDestroy());
    timeline.Play(std::move(t));
    Frames(1);
    ASSERT_EQ(seen.size(), 1u);
    DestroyNow();
    Frames(3);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(called);
}

INSTANTIATE_TEST_SUITE_P(Owners, OwnerBeingDestroyed,
                         ::testing::Values(OwnerCase{"Object", false, false}, OwnerCase{"ObjectsParent", false, true},
                                           OwnerCase{"Component", true, false},
                                           OwnerCase{"ComponentsParent", true, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TimelineTest, AnOwnerThatStaysLetsItsTimerFire) {
    auto* g = GameObject::Create("stays");
    bool fired = false;
    timeline.After(0.f, [&] { fired = true; }, g->AddComponent<Marker>());
    Frames(1);
    EXPECT_TRUE(fired);
}

TEST_F(TimelineTest, ATargetBeingDestroyedEndsTheTweenThere) {
    // The move cannot run on an object that is going, nor anything after it.
    for (bool destroyParent : {false, true}) {
        SCOPED_TRACE(destroyParent ? "parent destroyed" : "target destroyed");
        auto* parent = GameObject::Create("parent");
        auto* target = GameObject::Create("target", parent);
        bool called = false;
        Tween t;
        t.MoveBy(target, {1.f, 0.f, 0.f}, 0.f).Call([&] { called = true; });
        timeline.Play(std::move(t));
        GameObject::Destroy(destroyParent ? parent : target);
        Frames(1);
        EXPECT_FALSE(called);
        EXPECT_EQ(timeline.Count(), 0u);
    }
    // The same tween on a target that stays runs through.
    auto* target = GameObject::Create("target");
    bool called = false;
    Tween t;
    t.MoveBy(target, {1.f, 0.f, 0.f}, 0.f).Call([&] { called = true; });
    timeline.Play(std::move(t));
    Frames(1);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(target->localPosition.x, 1.f);
}

TEST_F(TimelineTest, RefsYieldNullOnceDestructionIsAsked) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    engine::Ref<GameObject> toParent(parent), toChild(child);
    engine::Ref<Marker> toComponent(child->AddComponent<Marker>());
    GameObject::Destroy(parent);
    EXPECT_EQ(toParent.get(), nullptr);
    EXPECT_EQ(toChild.get(), nullptr);
    EXPECT_EQ(toComponent.get(), nullptr);
    EXPECT_FALSE(toChild);
    // The memory stays valid until the end of the frame, then the handle forgets it.
    EXPECT_EQ(toChild.getEvenIfDestroying(), child);
    Frames(1);
    EXPECT_EQ(toChild.getEvenIfDestroying(), nullptr);
}

// The frame (at 0.1 s each) in which the last call of a sequence fires: time
// a step does not use goes on to the next one.
struct TimingCase {
    std::string name;
    std::function<void(Tween&, std::function<void()> done)> build;
    int frame;
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class LeftoverTime : public TimelineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LeftoverTime, CarriesIntoTheNextStep) {
    int firedAt = 0, frame = 0;
    Tween t;
    GetParam().build(t, [&] { firedAt = frame; });
    timeline.Play(std::move(t));
    while (firedAt == 0 && frame < 20) {
        ++frame;
        Frames(1);
    }
    EXPECT_EQ(firedAt, GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LeftoverTime,
    ::testing::Values(
        // 0.46 s in all: frame 5, not frame 6 as when each wait starts afresh.
        TimingCase{"TwoWaits", [](Tween& t, auto done) { t.Wait(0.23f).Call([] {}).Wait(0.23f).Call(done); }, 5},
        TimingCase{"WaitThenCustom",
                   [](Tween& t, auto done) { t.Wait(0.13f).Custom(0.13f, [](float) {}).Call(done); }, 3},
        TimingCase{"ThreeShortWaits",
                   [](Tween& t, auto done) { t.Wait(0.04f).Wait(0.04f).Wait(0.04f).Call(done); }, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(TimelineTest, AMoveStartsWithTheTimeThePreviousOneLeft) {
    auto* g = GameObject::Create("mover");
    Tween t;
    t.MoveBy(g, {1.f, 0.f, 0.f}, 0.25f, engine::Ease::Linear).MoveBy(g, {0.f, 1.f, 0.f}, 0.25f, engine::Ease::Linear);
    timeline.Play(std::move(t));
    Frames(3);  // 0.3 s: the second move has run 0.05 of its 0.25 s
    EXPECT_FLOAT_EQ(g->localPosition.x, 1.f);
    EXPECT_NEAR(g->localPosition.y, 0.2f, 1e-4f);
}

// How many passes of a looping tween run in a number of frames.
struct LoopCase {
    std::string name;
    std::function<void(Tween&, std::function<void()> pass)> build;
    int frames;
    float dt;
    int passes;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class Looping : public TimelineTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Looping, RunsAsManyPassesAsTimeAllows) {
    const auto& c = GetParam();
    int passes = 0;
    // Far more passes than frames would mean the loop spun within a frame:
    // stop it rather than hang the test.
    auto pass = [&] {
        if (++passes > 1000) timeline.KillTag(this);
    };
    Tween t;
    c.build(t, pass);
    t.Loops(-1).Tag(this);
    timeline.Play(std::move(t));
    Frames(c.frames, c.dt);
    EXPECT_EQ(passes, c.passes);
    timeline.KillTag(this);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, Looping,
    ::testing::Values(
        // Passes that take no time: one a frame.
        LoopCase{"OnlyACall", [](Tween& t, auto pass) { t.Call(pass); }, 3, 0.1f, 3},
        LoopCase{"ZeroWait", [](Tween& t, auto pass) { t.Wait(0.f).Call(pass); }, 3, 0.1f, 3},
        LoopCase{"ZeroCustom", [](Tween& t, auto pass) { t.Custom(0.f, [pass](float) { pass(); }); }, 4, 0.1f, 4},
        LoopCase{"ZeroMove",
                 [](Tween& t, auto pass) { t.MoveBy(GameObject::Create("spinner"), {1.f, 0.f, 0.f}, 0.f).Call(pass); },
                 3, 0.1f, 3},
        // Passes that take time keep their pace, several in a long frame.
        LoopCase{"ShortWaits", [](Tween& t, auto pass) { t.Wait(0.04f).Call(pass); }, 3, 0.1f, 7},
        LoopCase{"WaitsAcrossFrames", [](Tween& t, auto pass) { t.Wait(0.15f).Call(pass); }, 10, 0.1f, 6}),
    [](const auto& info) { return info.param.name; });

}  // namespace
