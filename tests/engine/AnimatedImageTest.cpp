/*
 * Feeds a small decoded GIF to an image by hand-counted milliseconds and checks which frame shows.
 */
#include "engine/ui/AnimatedImage.h"
#include "support/GifWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(AnimatedImageTest, EachFrameShowsForItsDelayAndTheAnimationLoops) {
    // Delays 40, 100 (written as 0) and 200 ms: 340 ms a loop.
    engine::AnimatedImage image;
    image.Play(engine::GifAnimation::Decode(WriteTestGif(
        2, 2, {0xFF0000, 0x00FF00}, {SolidFrame(0, 0, 2, 2, 0, 0, 4), SolidFrame(0, 0, 2, 2, 1, 0, 0), SolidFrame(0, 0, 1, 1, 0, 0, 20)})));
    ASSERT_TRUE(image.playing());
    // The first six steps add up to 340 ms, one full loop. The last goes three loops and 150 ms
    // on, past the 140 ms where frame 2 begins.
    struct Step {
        int advanceMs, frame;
    } steps[] = {{39, 0}, {1, 1}, {99, 1}, {1, 2}, {199, 2}, {1, 0}, {340 * 7, 0}, {340 * 3 + 150, 2}};
    int at = 0;
    for (const Step& s : steps) {
        at += s.advanceMs;
        image.Advance(s.advanceMs);
        EXPECT_EQ(image.currentFrame(), s.frame) << "after " << at << " ms";
    }
    image.Clear();
    EXPECT_FALSE(image.playing());
}

}  // namespace
