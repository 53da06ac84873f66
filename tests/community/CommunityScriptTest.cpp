// The community screens' script commands: checked when a script loads, and
// doing what the player's presses do while it runs.
#include "community/CommunityComponents.h"
#include "community/CommunityMan.h"
#include "engine/app/ScriptRunner.h"
#include "online/LevelMan.h"
#include "community/CommunityFixture.h"

using namespace community_test;

namespace {

// Drives the community screens with script text while the test plays the server. Run ticks a
// script and the game side by side, and the requests this raises wait in the fixture until Answer
// replies to them. A session is therefore split into several Run calls with answers between them;
// the screens and the sent requests carry over from one call to the next.
class CommunityScriptTest : public CommunityFixture {
protected:
    void SetUp() override {
        CommunityFixture::SetUp();
        RegisterCommunityScriptCommands();
        // Must follow the base SetUp, which clears the token set here.
        LoggedIn();
    }
    // Runs `text` to its end (or 600 frames); the number of failed lines.
    int Run(const std::string& text) {
        engine::ScriptRunner runner;
        std::string error;
        EXPECT_TRUE(runner.Load(text, "community.txt", error)) << error;
        // One tick, then one frame, so the game acts on a command before the runner goes on. A
        // script that doesn't end stops at the limit and fails the check below.
        for (int frames = 0; !runner.finished() && frames < 600; ++frames) {
            runner.Tick();
            game.RunFrames(1);
        }
        EXPECT_TRUE(runner.finished());
        return runner.failures();
    }
    static std::string LoadError(const std::string& text) {
        engine::ScriptRunner runner;
        std::string error;
        // Nothing is ticked, so an error can only come from loading. A line wrongly accepted gives
        // the empty string.
        return runner.Load(text, "bad.txt", error) ? "" : error;
    }
};

TEST_F(CommunityScriptTest, BadArgumentsStopTheScriptBeforeItRuns) {
    for (const char* line : {"lobby-tab", "lobby-tab everything", "expect-lobby-rows", "expect-lobby-rows -1",
                             "play-challenge x", "like-challenge 1 2", "remove-my-level 5x", "open-lobby now",
                             "expect-my-level-rows 1000"})
        EXPECT_NE(LoadError(std::string(line) + "\n"), "") << line;
    EXPECT_NE(LoadError("lobby-tab nowhere\n").find("recommend|newest|liked|played|hardest|relaxed|random"),
              std::string::npos);
}

TEST_F(CommunityScriptTest, ASessionBrowsesLikesAndPlays) {
    EXPECT_EQ(Run("open-lobby\nwait 0.05\nexpect-scene EditorLevelScene\nlobby-tab hardest\nwait 0.05\n"), 0);
    Answer("/level/list", true, LevelsReply({}));
    // Opening the lobby and changing the tab each asked for a list. Answer serves the oldest
    // first, so the empty reply went to the opening and these rows belong to the hardest tab.
    Answer("/level/list", true, LevelsReply({{.id = 701}, {.id = 702}}));
    EXPECT_EQ(Run("expect-lobby-rows 2\nlike-challenge 1\nplay-challenge 0\nwait 0.05\nexpect-scene GameScene\n"), 0);
    auto likes = SentTo("/level/feedback");
    ASSERT_EQ(likes.size(), 1u);
    // Rows count from 0: like-challenge 1 is the second one, 702.
    EXPECT_NE(likes[0].body.find("702"), std::string::npos);
    EXPECT_EQ(LevelMan::Instance()->CurrentLevelType(), LevelType::MostHard);
    EXPECT_EQ(LevelMan::Instance()->LevelIndex(), 0);
}

TEST_F(CommunityScriptTest, WrongCountsAndMissingRowsFailTheirLine) {
    EXPECT_EQ(Run("open-lobby\nwait 0.05\n"), 0);
    Answer("/level/list", true, LevelsReply({{.id = 801}}));
    // One row is listed and my-levels isn't open, so all four lines fail, even the one expecting 0
    // rows. A failed line doesn't stop those after it.
    EXPECT_EQ(Run("expect-lobby-rows 2\nplay-challenge 3\nexpect-my-level-rows 0\nremove-my-level 0\n"), 4);
}

TEST_F(CommunityScriptTest, TheRemoveOfASessionWaitsForTheConfirmingTap) {
    EXPECT_EQ(Run("open-my-levels\nwait 0.05\nexpect-scene MyLevelScene\n"), 0);
    Answer("/level_auth/my_list", true, LevelsReply({{.id = 901}, {.id = 902}}));
    EXPECT_EQ(Run("expect-my-level-rows 2\nremove-my-level 1\nwait 0.3\n"), 0);
    // The wait has given the dialog time to show, and still nothing is sent before btnYes is
    // tapped.
    EXPECT_TRUE(SentTo("/level_auth/delete").empty());
    EXPECT_EQ(Run("tap btnYes\nwait 0.3\n"), 0);
    ASSERT_EQ(SentTo("/level_auth/delete").size(), 1u);
    EXPECT_NE(SentTo("/level_auth/delete")[0].body.find("902"), std::string::npos);
}

}  // namespace
