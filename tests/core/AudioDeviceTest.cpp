#include "engine/audio/Audio.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

// With SDL's dummy driver (set for the test runs) a headless run can open a
// real mixer device, which lets the loss and reopening of a device be driven.
class AudioDevice : public ::testing::Test {
protected:
    void TearDown() override { engine::Audio::Get().UseDeviceWhenHeadless(false); }
    GameHarness game;
    engine::Audio& audio = engine::Audio::Get();
};

TEST_F(AudioDevice, HeadlessRunsAreSilentButKeepTime) {
    ASSERT_FALSE(audio.hasDevice());
    auto clip = audio.Load("Vorpane/Sounds/button");
    int v = audio.Start(clip, false, 1.f, false);
    EXPECT_TRUE(audio.IsPlaying(v));
    game.RunSeconds(0.2f);
    EXPECT_FALSE(audio.IsPlaying(v));
    audio.Free(v);
}

TEST_F(AudioDevice, ALostDeviceIsReopenedAndLoopsCarryOn) {
    audio.UseDeviceWhenHeadless(true);
    if (!audio.hasDevice()) GTEST_SKIP() << "no audio driver for this run";
    int opens = audio.deviceOpens();
    auto clip = audio.Load("Vorpane/Sounds/fight");
    int loop = audio.Start(clip, true, 1.f, false);
    int music = audio.Start(audio.Load("Vorpane/Sounds/bg"), true, 0.6f, true);
    audio.Pause(music);
    audio.SimulateDeviceRemoved();
    game.RunFrames(1);
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_EQ(audio.deviceOpens(), opens + 1);
    EXPECT_TRUE(audio.IsPlaying(loop));
    EXPECT_TRUE(audio.IsPaused(music));
    game.RunSeconds(1.5f);
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Free(loop);
    audio.Free(music);
}

TEST_F(AudioDevice, ANewMusicTakesTheOneMusicChannel) {
    auto bg = audio.Load("Vorpane/Sounds/bg");
    int first = audio.Start(bg, true, 0.6f, true);
    int second = audio.Start(bg, true, 0.6f, true);
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(second));
    audio.Free(first);
    audio.Free(second);
}

}  // namespace
