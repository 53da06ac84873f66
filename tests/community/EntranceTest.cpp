// The start screen's ways into the community screens: shown from the unlock
// level on, and the first opening of a run logs in before the screen opens.
#include "community/CommunityMan.h"
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"
#include "progression/Constant.h"
#include "community/CommunityFixture.h"

using namespace community_test;

namespace {

// Opens the start screen at a chosen player level and checks which entrances show, where they lead
// and when the login lets a screen open. Tests that open a screen call LoggedIn first, so the
// login chain ends without a server reply. HomeAtLevel then loads the start screen, and frames
// must run after a click or OpenScreen before the current scene is checked.
class EntranceTest : public CommunityFixture {
protected:
    void SetUp() override {
        CommunityFixture::SetUp();
        // The boards' screen may not be built yet: a stand-in lets its button show.
        auto& scenes = engine::SceneManager::Get();
        // The scene manager outlives a single test, so a scene already registered is left as it
        // is.
        if (!scenes.IsRegistered(CommunityMan::kLeaderboardScene))
            scenes.Register(CommunityMan::kLeaderboardScene, [](engine::Scene&) {
                engine::GameObject::Create("boards");
            });
    }
    static engine::GameObject* Named(const std::string& name) {
        engine::GameObject* found = nullptr;
        // Hidden buttons must be found as well, since the tests read their activeSelf. If several
        // objects share the name, the last one visited is returned; with none the result is null.
        engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
            if (g.name == name) found = &g;
        });
        return found;
    }
    void HomeAtLevel(int level) {
        // Set before the scene loads, so the start screen is built for this level.
        PlayerMan::Instance()->ForceSetLevel(level);
        game.LoadScene("StartScene");
        DialogManager::Instance()->CloseAll();  // the day's bonus and offers
        game.RunFrames(2);
    }
};

TEST_F(EntranceTest, ShownFromTheUnlockLevelOn) {
    // The cases below are chosen around this value: 5 is the last level that hides the buttons and
    // 6 the first that shows them.
    ASSERT_EQ(Constant::ChallengeUnlockLevel, 6);
    struct Case {
        int level;
        bool shown;
    };
    for (Case c : {Case{1, false}, Case{5, false}, Case{6, true}, Case{7, true}, Case{40, true}}) {
        HomeAtLevel(c.level);
        for (const char* name : {"btnCommunity", "btnLeaderboard"}) {
            auto* button = Named(name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->activeSelf(), c.shown) << name << " at level " << c.level;
        }
    }
}

TEST_F(EntranceTest, EachOpensItsScreen) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (Case c : {Case{"btnCommunity", CommunityMan::kLobbyScene}, Case{"btnLeaderboard", CommunityMan::kLeaderboardScene}}) {
        LoggedIn();
        // Needed on every pass: the one before ended on another screen.
        HomeAtLevel(6);
        engine::EventSystem::FindButton(c.button)->Click();
        game.RunFrames(3);
        EXPECT_TRUE(IsCurrent(c.scene)) << c.button;
    }
}

TEST_F(EntranceTest, TheScreenOpensOnlyOnceTheLoginsNoticeIsClosed) {
    LoggedIn();
    HomeAtLevel(6);
    // A notice standing where the login's failure would be.
    NoticeComponent::CreateAndPopYes("Login Failed, Please Try Again!", nullptr);
    CommunityMan::Instance()->OpenScreen(CommunityMan::kLobbyScene);
    // Without the notice three frames are enough to open the lobby, so still being at home after
    // five means the opening is held back.
    game.RunFrames(5);
    EXPECT_TRUE(IsCurrent("StartScene")) << "the notice is read first";
    // The request to open is kept while the notice stands, and closing it is enough for the screen
    // to follow without a second call.
    EXPECT_TRUE(CommunityMan::Instance()->IsOpening());
    DialogManager::Instance()->CloseAll();
    game.RunFrames(3);
    EXPECT_TRUE(IsCurrent(CommunityMan::kLobbyScene));
    EXPECT_FALSE(CommunityMan::Instance()->IsOpening());
}

TEST_F(EntranceTest, ALoginThatSucceededIsNotRunAgainInTheRun) {
    LoggedIn();
    HomeAtLevel(6);
    CommunityMan::Instance()->OpenScreen(CommunityMan::kLobbyScene);
    game.RunFrames(3);
    EXPECT_TRUE(CommunityMan::Instance()->LoggedInThisRun());
    // With the token gone, a second login would have to ask the server. The lobby opening with no
    // request to /login shows that the first success is remembered.
    HttpMan::Instance()->token.clear();
    HomeAtLevel(6);
    CommunityMan::Instance()->OpenScreen(CommunityMan::kLobbyScene);
    game.RunFrames(3);
    EXPECT_TRUE(IsCurrent(CommunityMan::kLobbyScene));
    EXPECT_TRUE(SentTo("/login").empty());
}

}  // namespace
