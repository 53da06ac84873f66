#include "core/AudioPlayer.h"
#include "core/SettingComponent.h"
#include "engine/ui/UI.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

// A run that starts with the music off: switching it on in the settings
// starts the music the screen asked for, once.
TEST(MusicSwitch, SwitchedOnStartsTheScenesMusic) {
    GameHarness game;
    auto* audio = AudioPlayer::Instance();
    audio->SetMusicOn(false);
    game.LoadScene("StartScene");
    ASSERT_FALSE(audio->IsMusicPlaying());
    ASSERT_TRUE(audio->musics.empty());

    SettingComponent::CreateAndPop();
    game.RunFrames(2);
    engine::EventSystem::FindButton("btnMusic")->Click();
    EXPECT_TRUE(audio->IsMusicOn());
    EXPECT_TRUE(audio->IsMusicPlaying());
    // Off and on again resumes that music; no second one starts.
    engine::EventSystem::FindButton("btnMusic")->Click();
    EXPECT_FALSE(audio->IsMusicPlaying());
    engine::EventSystem::FindButton("btnMusic")->Click();
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->musics.size(), 1u);
    // It goes on in the game scene.
    game.PlayLevel(2);
    EXPECT_TRUE(audio->IsMusicPlaying());
}

TEST(MusicSwitch, StoppedMusicIsNotStartedAgainByTheSwitch) {
    GameHarness game;
    auto* audio = AudioPlayer::Instance();
    audio->PlayMusicByKey("bg", true);
    audio->StopMusics();
    audio->ResumeMusics();
    EXPECT_FALSE(audio->IsMusicPlaying());
}

}  // namespace
