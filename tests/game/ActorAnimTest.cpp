#include "engine/render/Renderers.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/Actors.h"
#include "game/Player.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

engine::GameObject* Actor(const std::string& name) {
    engine::GameObject* found = nullptr;
    engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
        if (!found && g.name == name && g.GetComponent<Player>()) found = &g;
    });
    return found;
}

struct Change {
    std::string frame;
    int step;  // engine frames since the previous change
};

// The sprites an actor shows over `frames` engine frames, one entry per change.
std::vector<Change> Watch(GameHarness& game, engine::SpriteRenderer* r, int frames) {
    std::vector<Change> out;
    std::string last = r->sprite;
    int since = 0;
    for (int i = 0; i < frames; ++i) {
        game.RunFrames(1);
        ++since;
        if (r->sprite != last) {
            out.push_back({r->sprite, since});
            last = r->sprite;
            since = 0;
        }
    }
    return out;
}

// The first engine frame at which `interval` has passed.
int StepsFor(float interval) { return static_cast<int>(std::ceil(interval / engine::Time::kFixedStep)); }

class ActorAnim : public ::testing::Test {
protected:
    void SetUp() override {
        SetActorSkinLookup([](ItemType t) { return t == ItemType::EGG_SKIN ? 3 : 5; });
        game.PlayLevel(5);  // a wolf, a pig and a grass tuft
        game.RunFrames(1);  // the layout's actors start on the frame after it is built
    }
    void TearDown() override { SetActorSkinLookup(nullptr); }
    GameHarness game;
};

// Frame numbers after `prefix`; -1 for a sprite of another kind.
int FrameNumber(const std::string& sprite, const std::string& prefix) {
    if (sprite.rfind(prefix, 0) != 0) return -1;
    return std::stoi(sprite.substr(prefix.size()));
}

// Every change shows the next of the six frames, one interval after the last.
void ExpectCycle(const std::string& first, const std::vector<Change>& seen, const std::string& prefix,
                 float interval, const std::string& what) {
    int n = FrameNumber(first, prefix);
    ASSERT_GE(n, 1) << what << ": " << first;
    ASSERT_GE(seen.size(), 12u) << what;
    for (size_t i = 0; i < seen.size(); ++i) {
        int next = FrameNumber(seen[i].frame, prefix);
        EXPECT_EQ(next, n % 6 + 1) << what << " change " << i << ": " << seen[i].frame;
        n = next;
    }
    // The first change may finish an interval begun before watching.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].step, StepsFor(interval)) << what << " change " << i;
}

TEST_F(ActorAnim, IdleRunsThroughTheSixFramesOfTheSkin) {
    for (auto [actor, prefix] : {std::pair{"Pig1", "pig_3_"}, std::pair{"Wolf1", "wolf_5_"}}) {
        auto* r = Actor(actor)->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(r->atlas, "SquareUI");
        std::string first = r->sprite;
        ExpectCycle(first, Watch(game, r, 14 * StepsFor(0.12f)), prefix, 0.12f, actor);
    }
}

TEST_F(ActorAnim, ShowRunAnimWalksInALoopAndGrassStaysStill) {
    for (auto [actor, prefix] : {std::pair{"Pig1", "pigrun_3_"}, std::pair{"Wolf1", "wolfrun_5_"}}) {
        engine::GameObject* g = Actor(actor);
        auto* r = g->GetComponent<engine::SpriteRenderer>();
        g->GetComponent<Player>()->ShowRunAnim();
        std::string first = r->sprite;
        EXPECT_EQ(first, std::string(prefix) + "1") << "the walk shows at once";
        ExpectCycle(first, Watch(game, r, 14 * StepsFor(0.06f)), prefix, 0.06f, actor);
    }
    engine::GameObject* grass = Actor("Grass1");
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->GetComponent<BaseAnim>(), nullptr);
    auto* r = grass->GetComponent<engine::SpriteRenderer>();
    std::string before = r->sprite;
    grass->GetComponent<Player>()->ShowRunAnim();
    EXPECT_TRUE(Watch(game, r, 30).empty());
    EXPECT_EQ(r->sprite, before);
}

TEST_F(ActorAnim, MoveToMiddleRunsWhileMoving) {
    engine::GameObject* pig = Actor("Pig1");
    auto* r = pig->GetComponent<engine::SpriteRenderer>();
    bool arrived = false;
    pig->GetComponent<Player>()->MoveToMiddle({0.f, 0.f}, [&] { arrived = true; });
    EXPECT_EQ(r->sprite, "pigrun_3_1");
    game.RunSeconds(0.6f);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(FrameNumber(r->sprite, "pigrun_3_") > 0, true) << r->sprite;
}

}  // namespace
