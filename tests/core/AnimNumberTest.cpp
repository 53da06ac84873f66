/*
 * Counts numbers up and down on a label and checks the text after each engine frame. A helper
 * builds a new label and component for a count, runs frames until the component reports that it
 * has stopped, and returns the texts it saw. The tests compare these with a straight line from
 * start to end, and check that the end action runs once, when the final number already shows.
 */
#include "core/anim/NumberAnimation.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AnimNumber : public ::testing::Test {
protected:
    GameHarness game;
    // Counts on a fresh label and returns the text after every frame until the end action.
    std::vector<std::string> Count(int from, int to, const std::string& prefix = "", const std::string& suffix = "") {
        auto* g = engine::GameObject::Create("lblCount");
        auto* label = g->AddComponent<engine::Label>();
        auto* anim = g->AddComponent<NumberAnimation>();
        anim->Init(prefix, suffix);
        std::vector<std::string> seen;
        // Reset here because one test counts several times and checks the end action after each.
        endedWith.clear();
        ends = 0;
        // The label pointer is copied into the action, since the component that holds the action
        // outlives this call.
        anim->PlayNumAnim(from, to, [&, label] {
            endedWith = label->text;
            ++ends;
        });
        // The limit of 120 frames, 2 seconds, ends the loop even if a count never finishes.
        for (int i = 0; i < 120 && anim->animing; ++i) {
            game.RunFrames(1);
            seen.push_back(label->text);
        }
        return seen;
    }
    std::string endedWith;
    int ends = 0;
};

// Takes texts that start with a number; one with a letter prefix would make stoll throw.
long long Value(const std::string& s) { return std::stoll(s); }

TEST_F(AnimNumber, CountsMonotonicallyAtTheRateAndEndsExactly) {
    struct Case {
        int from, to;
    };
    // Up, down, a range close to the largest int, and one through zero. The third moves at 2.5
    // billion a second, a rate that an int cannot hold.
    for (auto c : {Case{100, 150}, Case{150, 100}, Case{0, 2000000000}, Case{-7, 7}}) {
        // Makes sure that the log line checked below was written by this count.
        engine::Log::ClearHistory();
        auto seen = Count(c.from, c.to);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), std::to_string(c.to)) << c.from;
        EXPECT_EQ(endedWith, std::to_string(c.to)) << "the end action sees the end number";
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(engine::Log::HasLineContaining("elapsedTime:"));
        // About 0.8 s at 60 frames a second; the values move toward the end only.
        EXPECT_NEAR(static_cast<double>(seen.size()), 48.0, 1.0);
        double perSecond = (static_cast<double>(c.to) - c.from) / 0.8;
        // Turns a count down into a rising one, so a single check serves both directions.
        int dir = c.to >= c.from ? 1 : -1;
        for (size_t i = 0; i < seen.size(); ++i) {
            long long v = Value(seen[i]);
            if (i > 0) {
                // Equal neighbours are allowed: from -7 to 7 there are 14 steps for about 48
                // frames, so numbers repeat.
                EXPECT_GE(dir * (v - Value(seen[i - 1])), 0) << c.from << " frame " << i;
            }
            // Text i is read after i + 1 frames. For 100 to 150 the rate is 62.5 a second, so the
            // first text is expected near 101.
            double expected = c.from + perSecond * (i + 1) / 60.0;
            // Allows one frame's movement, plus 1 for showing whole numbers.
            EXPECT_NEAR(static_cast<double>(v), expected, std::abs(perSecond) / 60.0 + 1.0) << c.from << " frame " << i;
        }
    }
}

TEST_F(AnimNumber, PrefixSuffixAndDuration) {
    auto seen = Count(3, 9, "x", " left");
    // The first frame covers about 6 / 48 of a unit, so the number still shows as 3.
    EXPECT_EQ(seen.front(), "x3 left");
    EXPECT_EQ(seen.back(), "x9 left");

    auto* g = engine::GameObject::Create("lblQuick");
    auto* label = g->AddComponent<engine::Label>();
    auto* anim = g->AddComponent<NumberAnimation>();
    anim->Init("", "");
    for (float t : {0.f, 0.25f}) {
        anim->SetTime(t);
        // The same component is started again for the second duration, and without an end action,
        // which must be accepted.
        anim->PlayNumAnim(1, 5, nullptr);
        int frames = 0;
        while (anim->animing && frames < 100) {
            game.RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(label->text, "5") << t;
        if (t == 0.f) {
            // A duration of zero ends on the first frame, where dividing by it would give no
            // usable number.
            EXPECT_EQ(frames, 1);
        } else {
            // 0.25 s at 60 frames a second is 15 frames.
            EXPECT_NEAR(frames, 15, 1);
        }
    }
}

}  // namespace
