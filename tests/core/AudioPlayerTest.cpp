/*
 * Drives AudioPlayer and AudioHelper inside a running GameHarness and checks which sound objects
 * exist after given stretches of game time. Effects are followed from both ends: through the
 * player's own effects list and IsPlayingEffect, and through SoundObjects, which searches the
 * loaded objects and so also finds sources the player no longer tracks. Stopping a source takes
 * effect at once, but its object goes only when a frame runs, so the tests step frames before
 * expecting an empty result. The on/off switches live in a store shared by the whole process,
 * which the fixture replaces around each test.
 */
#include "core/AudioData.h"
#include "core/AudioHelper.h"
#include "core/AudioPlayer.h"
#include "core/AudioSwitches.h"
#include "engine/audio/Audio.h"
#include "engine/native/NativeBridge.h"
#include "engine/scene/Scene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Live objects carrying a sound's name, in scene order.
std::vector<engine::GameObject*> SoundObjects(const std::string& key) {
    std::vector<engine::GameObject*> out;
    engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
        // Destruction is deferred, so an object already asked to go can still be visited here;
        // counting it would overstate the live sounds.
        if (g.IsDestroyRequested()) return;
        // The null check has to come first, because objects without AudioData are visited too. The
        // key "button" matches only the full name "Sounds/button".
        if (auto* d = g.GetComponent<AudioData>(); d && d->name == "Sounds/" + key) out.push_back(&g);
    });
    return out;
}

// Members are built in declaration order, so the harness is up before AudioPlayer::Instance() is
// called, and SetUp runs after both.
class AudioPlayerTest : public ::testing::Test {
protected:
    // A fresh store means no switch turned off by an earlier test is still off here; the tests
    // count on the default, which is on.
    void SetUp() override { AudioSwitchStorage() = MemoryAudioSwitchStore(); }
    // The store outlives the fixture, so it is replaced again to keep this test's switches from
    // reaching other suites.
    void TearDown() override { AudioSwitchStorage() = MemoryAudioSwitchStore(); }
    GameHarness game;
    AudioPlayer* audio = AudioPlayer::Instance();
};

TEST_F(AudioPlayerTest, SwitchesAreStoredAsIntegersAndDefaultOn) {
    struct Case {
        const char* key;
        bool (AudioPlayer::*get)() const;
        void (AudioPlayer::*set)(bool);
    };
    // Member pointers let one loop body check the three switches. Each case uses its own key, so
    // no case depends on the one before it.
    for (auto c : {Case{"effect_on", &AudioPlayer::IsEffectOn, &AudioPlayer::SetEffectOn},
                   Case{"music_on", &AudioPlayer::IsMusicOn, &AudioPlayer::SetMusicOn},
                   Case{"vibrate_on", &AudioPlayer::IsVibrateOn, &AudioPlayer::SetVibrateOn}}) {
        EXPECT_TRUE((audio->*c.get)()) << c.key;
        (audio->*c.set)(false);
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(AudioSwitchStorage().getInt(c.key, -1), 0) << c.key;
        EXPECT_FALSE((audio->*c.get)()) << c.key;
        AudioSwitchStorage().setInt(c.key, 1);  // what a stored 1 from an earlier run reads as
        EXPECT_TRUE((audio->*c.get)()) << c.key;
    }
}

// Both a plain and a looping request are refused while the switch is off: no object is made and
// nothing enters the list, so there is nothing to clean up later.
TEST_F(AudioPlayerTest, EffectsSwitchedOffMakeNoSource) {
    audio->SetEffectOn(false);
    audio->PlayEffectByKey("button");
    audio->PlayEffectByKey("ding", true, 1.f, 0.5f);
    EXPECT_TRUE(SoundObjects("button").empty());
    EXPECT_TRUE(audio->effects.empty());
    EXPECT_FALSE(audio->IsPlayingEffect("button"));
}

TEST_F(AudioPlayerTest, EachRequestIsItsOwnSourceRemovedWhenFinished) {
    audio->PlayEffectByKey("button");
    audio->PlayEffectByKey("button");
    // Requests for the same key are not merged, even within one frame.
    EXPECT_EQ(SoundObjects("button").size(), 2u);
    EXPECT_TRUE(audio->IsPlayingEffect("button"));
    game.RunSeconds(0.2f);  // the click is 0.07 s long
    EXPECT_TRUE(SoundObjects("button").empty());
    EXPECT_TRUE(audio->effects.empty());
    EXPECT_FALSE(audio->IsPlayingEffect("button"));
}

TEST_F(AudioPlayerTest, AnEffectPlaysForItsClipLengthWithoutADevice) {
    ASSERT_FALSE(engine::Audio::Get().hasDevice());
    // The run times below are derived from the loaded clip, so they follow its real length; the
    // check on the next line only pins that length to about 2.3 s.
    float length = engine::Audio::Get().Load("Vorpane/Sounds/ding")->length;
    EXPECT_NEAR(length, 2.3f, 0.05f);
    audio->PlayEffectByKey("ding");
    // With a 2.3 s clip this stops at 2.1 s, still inside the sound. The 0.3 s run after the scene
    // change passes 2.4 s, so the effect must have ended by then.
    game.RunSeconds(length - 0.2f);
    EXPECT_TRUE(audio->IsPlayingEffect("ding"));
    game.LoadScene("GameScene");  // effects outlive the scene
    EXPECT_TRUE(audio->IsPlayingEffect("ding"));
    game.RunSeconds(0.3f);
    EXPECT_FALSE(audio->IsPlayingEffect("ding"));
    EXPECT_TRUE(SoundObjects("ding").empty());
}

TEST_F(AudioPlayerTest, StopEffectByKeyStopsTheEarliestOrAll) {
    for (int i = 0; i < 3; ++i) audio->PlayEffectByKey("fight", true, 1.f, 1.f);
    audio->PlayEffectByKey("ding");
    game.RunSeconds(2.f);  // looping effects stay until stopped
    // Three "fight" loops take indexes 0 to 2 and "ding" takes index 3. After 2 s "ding" is still
    // listed because its clip lasts about 2.3 s.
    ASSERT_EQ(audio->effects.size(), 4u);
    engine::AudioSource* first = audio->effects[0].get();
    // With false only the oldest matching source stops, so index 0 falls silent while index 1
    // plays on. No frame has run yet, which is why both can still be read through the list.
    audio->StopEffectByKey("fight", false);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(audio->effects[1]->isPlaying());
    game.RunFrames(1);
    EXPECT_EQ(SoundObjects("fight").size(), 2u);
    audio->StopEffectByKey("fight", true);
    game.RunFrames(1);
    EXPECT_TRUE(SoundObjects("fight").empty());
    EXPECT_TRUE(audio->IsPlayingEffect("ding"));
}

// A key without a clip is not refused: the source is made but never counts as playing, so the next
// frame's clean-up treats it like a finished one.
TEST_F(AudioPlayerTest, AMissingClipStillMakesASourceThatGoesNextFrame) {
    audio->PlayEffectByKey("no_such_sound");
    EXPECT_EQ(SoundObjects("no_such_sound").size(), 1u);
    EXPECT_FALSE(audio->IsPlayingEffect("no_such_sound"));
    game.RunFrames(1);
    EXPECT_TRUE(SoundObjects("no_such_sound").empty());
}

// ClearAll forgets the sources without stopping them. After it the player can neither report nor
// stop the sound, yet the object still removes itself at the end of its clip: alive at 1 s, gone
// at 2.5 s for a clip of about 2.3 s.
TEST_F(AudioPlayerTest, ClearAllLetsEffectsPlayOnUntrackedThenRemovesThem) {
    audio->PlayEffectByKey("ding");
    audio->ClearAll();
    EXPECT_TRUE(audio->effects.empty());
    EXPECT_FALSE(audio->IsPlayingEffect("ding"));
    audio->StopAllEffects();  // no longer reaches it
    game.RunSeconds(1.f);
    auto left = SoundObjects("ding");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0]->GetComponent<engine::AudioSource>()->isPlaying());
    game.RunSeconds(1.5f);
    EXPECT_TRUE(SoundObjects("ding").empty());
}

TEST_F(AudioPlayerTest, MusicPlaysUnderThePlayerAndFollowsItsSwitch) {
    audio->PlayMusicByKey("bg", true);
    ASSERT_EQ(audio->musics.size(), 1u);
    engine::AudioSource* bg = audio->musics[0].get();
    // Being a child of the player's object is what carries the music through the scene change
    // below.
    EXPECT_EQ(bg->gameObject()->parent(), audio->gameObject());
    EXPECT_FLOAT_EQ(bg->volume, 0.6f);
    EXPECT_TRUE(bg->loop);
    game.LoadScene("GameScene");
    EXPECT_TRUE(audio->IsMusicPlaying());

    audio->PauseMusics();
    EXPECT_FALSE(audio->IsMusicPlaying());
    audio->ResumeMusics();
    EXPECT_TRUE(audio->IsMusicPlaying());

    // The switch alone does not stop the music, but hides it and blocks new music.
    audio->SetMusicOn(false);
    EXPECT_FALSE(audio->IsMusicPlaying());
    // IsMusicPlaying answers for the switch and the source together, so only the source itself
    // shows that the music is still running.
    EXPECT_TRUE(bg->isPlaying());
    audio->PlayMusicByKey("bg", true);
    // The refused request leaves the count at 1.
    EXPECT_EQ(audio->musics.size(), 1u);
    // The switch goes back on before StopMusic, so the later false from IsMusicPlaying is due to
    // the stop and not to the switch.
    audio->SetMusicOn(true);

    audio->StopMusic("bg");
    EXPECT_TRUE(audio->musics.empty());
    EXPECT_FALSE(audio->IsMusicPlaying());
    game.RunFrames(1);
    EXPECT_TRUE(SoundObjects("bg").empty());
}

TEST_F(AudioPlayerTest, VibrationGoesThroughTheBridgeOnlyWhenSwitchedOn) {
    std::vector<std::string> calls;
    auto& bridge = engine::NativeBridge::Get();
    const std::string cls = "com.velmor.tavmix.TavmixJNIBridge";
    for (const char* m : {"vibrate", "vibrateShort", "vibrateLong"})
        bridge.Register(cls, m, [&calls, m](const std::vector<engine::NativeArg>& args) {
            std::string line = m;
            for (auto& a : args)
                if (auto* s = std::get_if<std::string>(&a)) line += ":" + *s;
            calls.push_back(line);
            return engine::NativeArg{};
        });
    for (bool on : {true, false}) {
        calls.clear();
        audio->SetVibrateOn(on);
        audio->Vibrate("light");
        audio->VibrateShort();
        audio->VibrateLong();
        std::vector<std::string> expected;
        if (on) expected = {"vibrate:light", "vibrateShort", "vibrateLong"};
        EXPECT_EQ(calls, expected) << on;
    }
    // The handlers above refer to the local calls vector and the bridge outlives this test, so
    // they are replaced with ones that capture nothing.
    for (const char* m : {"vibrate", "vibrateShort", "vibrateLong"})
        bridge.Register(cls, m, [](const std::vector<engine::NativeArg>&) { return engine::NativeArg{}; });
}

// The first call for a key fixes its interval, and later calls are measured from the last time it
// played. "fight" plays at 0, is refused at 0.2, plays at 0.35 and again at 0.7, since 0.35 s have
// passed and the stored limit is 0.3 s. The counts add up to 3 because the earlier sounds are
// still alive.
TEST_F(AudioPlayerTest, AudioHelperPlaysAKeyAgainOnlyAfterItsFirstInterval) {
    auto* helper = AudioHelper::Instance();
    game.RunFrames(1);
    helper->PlayAudio("fight", 0.3f);  // t = 0
    game.RunSeconds(0.2f);
    helper->PlayAudio("fight", 0.3f);  // t = 0.2: too soon
    helper->PlayAudio("button", 0.3f);  // another key has its own clock
    EXPECT_EQ(SoundObjects("fight").size(), 1u);
    EXPECT_EQ(SoundObjects("button").size(), 1u);
    game.RunSeconds(0.15f);
    helper->PlayAudio("fight", 5.f);  // t = 0.35: plays; a later interval changes nothing
    EXPECT_EQ(SoundObjects("fight").size(), 2u);
    EXPECT_FLOAT_EQ(helper->maxIntervalMap["fight"], 0.3f);
    game.RunSeconds(0.35f);
    helper->PlayAudio("fight", 5.f);  // t = 0.7: the stored 0.3 s has passed
    EXPECT_EQ(SoundObjects("fight").size(), 3u);
}

}  // namespace
