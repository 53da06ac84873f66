#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "engine/log/Log.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

// With SDL's dummy driver (set for the test runs) a headless run can open a
// real mixer device, which lets the loss and reopening of a device be driven.
class AudioDevice : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Audio::Get().UseDeviceWhenHeadless(false);
        engine::UseMixerLibrary("");
    }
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

// SDL_mixer is loaded when a device is first wanted. Without a usable one the
// game goes on silently, voices keep their time, and the reason is logged once
// however often the device is tried again.
TEST_F(AudioDevice, WithoutAUsableMixerLibraryTheGamePlaysSilently) {
    struct Case {
        const char* file;
        const char* why;
    } cases[] = {
        {"/nonexistent/libSDL2_mixer-2.0.so.0", "missing"},
        {"/dev/null", "not a library"},
        {"libSDL2-2.0.so.0", "a library without the mixer's functions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::Log::ClearHistory();
        engine::UseMixerLibrary(c.file);
        audio.UseDeviceWhenHeadless(true);
        EXPECT_FALSE(audio.hasDevice());
        int v = audio.Start(audio.Load("Vorpane/Sounds/button"), false, 1.f, false);
        EXPECT_TRUE(audio.IsPlaying(v));
        game.RunSeconds(0.2f);
        EXPECT_FALSE(audio.IsPlaying(v));
        audio.Free(v);
        game.RunSeconds(6.f);  // past the first retry
        EXPECT_FALSE(audio.hasDevice());
        EXPECT_EQ(engine::Log::CountLinesContaining(std::string("cannot use ") + c.file), 1);
        audio.UseDeviceWhenHeadless(false);
    }
    // Pointed back at the real library, the same process opens a device.
    engine::UseMixerLibrary("");
    audio.UseDeviceWhenHeadless(true);
    if (!audio.hasDevice()) GTEST_SKIP() << "no audio driver for this run";
    int v = audio.Start(audio.Load("Vorpane/Sounds/fight"), true, 1.f, false);
    game.RunFrames(2);
    EXPECT_TRUE(audio.IsPlaying(v));
    audio.Free(v);
}

}  // namespace
