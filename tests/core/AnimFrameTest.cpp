/*
 * Runs three animation components frame by frame and checks what they show. Two of them change a
 * sprite's name, and the tests record each change to compare the whole sequence with the expected
 * one. The third moves an indicator from side to side, so its position is followed instead. The
 * expected values come from 60 engine frames a second, which turns an interval or a speed into a
 * number of frames.
 */
#include "core/anim/BaseAnim.h"
#include "core/anim/FrameAnimator.h"
#include "core/anim/VorpaneMultiAnim.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ThreeFrames : public BaseAnim {
public:
    void Init() override {
        // The numbers are put behind the prefix, so type 0 shows a1, a2 and a3.
        AddAnims({1, 2, 3}, "a", 0);
        AddTime(0, 0.11f);
        AddAnims({7, 8}, "b", 1);  // no interval of its own
    }
};

class AnimFrame : public ::testing::Test {
protected:
    GameHarness game;
    // Frames shown over `frames` engine frames, a new entry at each change.
    template <class GetFrame>
    std::vector<std::string> Watch(int frames, GetFrame get) {
        // Starts with what shows before the first frame, so a result of one entry means that
        // nothing changed. `get` is called several times a frame and must only read.
        std::vector<std::string> seen{get()};
        for (int i = 0; i < frames; ++i) {
            game.RunFrames(1);
            if (get() != seen.back()) seen.push_back(get());
        }
        return seen;
    }
};

TEST_F(AnimFrame, BaseAnimPlaysOnceAndKeepsTheLastFrame) {
    auto* g = engine::GameObject::Create("actor");
    auto* r = g->AddComponent<engine::SpriteRenderer>();
    auto* anim = g->AddComponent<ThreeFrames>();
    anim->PlayAnim(0, false);  // before its start hook: the lists are made first
    EXPECT_EQ(r->atlas, "SquareUI");
    EXPECT_EQ(r->sprite, "a1");
    // One second is far more than three frames of 0.11 s need, so a wrap back to a1 would be seen.
    auto seen = Watch(60, [&] { return r->sprite; });
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_FALSE(anim->animing);

    // A type without an interval keeps the last one; looping wraps around.
    anim->PlayAnim(1, true);
    EXPECT_FLOAT_EQ(anim->animInterval, 0.11f);
    // An interval of 0.11 s takes seven whole frames, so 40 frames hold five changes and thus six
    // entries.
    seen = Watch(40, [&] { return r->sprite; });
    EXPECT_EQ(seen, (std::vector<std::string>{"b7", "b8", "b7", "b8", "b7", "b8"}));
    anim->StopAnim();
    seen = Watch(30, [&] { return r->sprite; });
    // Thirty frames would cover four more changes if the animation still ran.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(AnimFrame, FrameAnimatorForwardBackwardLoopAndCurve) {
    // One way of playing the same three frames. A negative rate plays backward from f3, and the
    // curve value multiplies the rate, so 4 a second at speed 2 runs like 8. The looping cases see
    // four changes in 36 frames and pass the end once.
    struct Case {
        float framerate;
        bool loop;
        float speed;  // flat curve value
        int frames;
        std::vector<std::string> expected;
        int finishes;
    };
    // 8 frames a second: a new frame after 0.125 s, the 8th engine frame.
    std::vector<Case> cases{
        {8.f, false, 1.f, 60, {"f1", "f2", "f3"}, 1},
        {-8.f, true, 1.f, 36, {"f3", "f2", "f1", "f3", "f2"}, 1},
        {4.f, true, 2.f, 36, {"f1", "f2", "f3", "f1", "f2"}, 1},
    };
    for (auto& c : cases) {
        auto* g = engine::GameObject::Create("anim");
        auto* r = g->AddComponent<engine::SpriteRenderer>();
        auto* fa = g->AddComponent<FrameAnimator>();
        fa->frames = {"f1", "f2", "f3"};
        fa->framerate = c.framerate;
        fa->loop = c.loop;
        // Two keys of the same value make the curve flat, which keeps the speed constant over the
        // run.
        fa->curve = {{0.f, c.speed}, {1.f, c.speed}};
        int finishes = 0;
        fa->FinishEvent = [&] { ++finishes; };
        // Called after the settings, so that playing starts from the right end for the sign of the
        // rate.
        fa->Reset();
        auto seen = Watch(c.frames, [&] { return r->sprite; });
        EXPECT_EQ(seen, c.expected) << c.framerate;
        EXPECT_EQ(finishes, c.finishes) << c.framerate;
        // Without a loop the component switches itself off at the end; with one it stays on.
        EXPECT_EQ(fa->enabled, c.loop) << c.framerate;
        fa->Stop();
        // Stopping goes back to the starting frame, which is the last one when playing backward.
        EXPECT_EQ(r->sprite, c.framerate < 0 ? "f3" : "f1");
        engine::GameObject::Destroy(g);
    }
}

TEST_F(AnimFrame, FrameAnimatorWithoutFramesSwitchesOff) {
    auto* fa = engine::GameObject::Create("empty")->AddComponent<FrameAnimator>();
    // The first update has to notice the empty list and switch off before it picks a frame.
    game.RunFrames(1);
    EXPECT_FALSE(fa->enabled);
}

TEST_F(AnimFrame, MultiAnimSweepsBouncesAndStops) {
    auto* root = engine::GameObject::Create("multi");
    auto* indicator = engine::GameObject::Create("indicator", root);
    auto* m = root->AddComponent<VorpaneMultiAnim>();
    m->indicator = indicator;
    float lowest = 0.f, highest = 0.f;
    for (int i = 0; i < 120; ++i) {
        game.RunFrames(1);
        lowest = std::min(lowest, indicator->localPosition.x);
        highest = std::max(highest, indicator->localPosition.x);
    }
    // 2 s at 308 a second from 0: up 150, down 300, up again the other 166.
    EXPECT_NEAR(highest, 150.f, 308.f / 60.f);
    EXPECT_NEAR(lowest, -150.f, 308.f / 60.f);
    // The total is 616: 150 up, 300 down and 166 up from -150 ends at 16. The tolerance is far
    // below one frame's move, so distance lost at a turn would show.
    EXPECT_NEAR(indicator->localPosition.x, 16.f, 0.5f);
    m->Stop();
    game.RunFrames(10);
    EXPECT_NEAR(indicator->localPosition.x, 16.f, 0.5f);

    struct Zone {
        float x;
        int index;
    };
    // The zone depends on the distance from the middle, on either side: below 30 is 0, from 30 to
    // below 90 is 1, and from 90 on is 2. The component is stopped, so the positions set here
    // stay.
    for (auto z : {Zone{0.f, 0}, Zone{29.9f, 0}, Zone{-30.f, 1}, Zone{89.9f, 1}, Zone{90.f, 2}, Zone{-150.f, 2}}) {
        indicator->localPosition.x = z.x;
        EXPECT_EQ(m->GetPercentIndex(), z.index) << z.x;
    }
}

}  // namespace
