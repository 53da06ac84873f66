// The player's own levels: listed after a login with where moderation
// stands, opened in the editor, removed only after the player confirms.
#include "community/CommunityMan.h"
#include "community/CommunityTexts.h"
#include "community/MyLevelRowComponent.h"
#include "community/MyLevelScene.h"
#include "core/DialogManager.h"
#include "engine/i18n/Localization.h"
#include "core/NoticeComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "online/LevelMan.h"
#include "community/CommunityFixture.h"

using namespace community_test;

namespace {

// Opens the player's list with a login in place and presses the rows' handlers directly. A removal
// passes through a notice, then the delete request, then a new fetch of the list, and the tests
// stop at different points of that path.
class MyLevelsTest : public CommunityFixture {
protected:
    void SetUp() override {
        CommunityFixture::SetUp();
        // The login has to come before the scene loads, so that opening it sends the request which
        // OpenWith answers.
        LoggedIn("tok-7");  // the list is fetched at once
    }
    static MyLevelScene* screen() { return engine::SceneManager::Get().FindObjectOfType<MyLevelScene>(); }
    // Returns after the answer is in, so the rows are already built. The pointer holds until the
    // next scene load; after that the screen must be looked up again.
    MyLevelScene* OpenWith(const std::vector<Level>& levels) {
        game.LoadScene(CommunityMan::kMyLevelsScene);
        Answer("/level_auth/my_list", true, LevelsReply(levels));
        return screen();
    }
    // Gives null when no dialog is open and also when the top one is not a notice.
    static NoticeComponent* Notice() {
        auto* top = DialogManager::Instance()->Top();
        return top ? top->GetComponent<NoticeComponent>() : nullptr;
    }
};

TEST_F(MyLevelsTest, EachLevelShowsWhereModerationStands) {
    struct Case {
        bool approved, deleted;
        std::string text;
        const char* badge;
    };
    // All four combinations of the two flags. Deleted wins over approved, so a level with both set
    // shows as hidden.
    std::vector<Case> cases = {{false, false, engine::Localization::Get(CommunityTexts::kWaiting), "badge_waiting"},
                               {true, false, engine::Localization::Get(CommunityTexts::kApproved), "badge_approved"},
                               {false, true, engine::Localization::Get(CommunityTexts::kHidden), "badge_hidden"},
                               {true, true, engine::Localization::Get(CommunityTexts::kHidden), "badge_hidden"}};
    std::vector<Level> levels;
    // One level for each case in the same order, so row i can be checked against case i.
    for (size_t i = 0; i < cases.size(); ++i)
        levels.push_back({.id = 100 + static_cast<int>(i), .approved = cases[i].approved, .deleted = cases[i].deleted});
    auto* my = OpenWith(levels);
    ASSERT_NE(my, nullptr);
    ASSERT_EQ(my->rows().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(my->rows()[i]->lblState->text, cases[i].text) << i;
        EXPECT_EQ(my->rows()[i]->imgState->sprite, cases[i].badge) << i;
    }
    EXPECT_EQ(my->state(), MyLevelScene::State::Rows);
}

TEST_F(MyLevelsTest, NoLevelsYetSaysSo) {
    auto* my = OpenWith({});
    EXPECT_EQ(my->state(), MyLevelScene::State::Empty);
    // The player's own empty list has its own text, not the one the lobby uses.
    EXPECT_EQ(game.LabelText("lblStatus"), engine::Localization::Get(CommunityTexts::kMyEmpty));
}

TEST_F(MyLevelsTest, RemoveAsksFirstThenDeletesAndFetchesAgain) {
    auto* my = OpenWith({{.id = 201}, {.id = 202}});
    ASSERT_EQ(my->rows().size(), 2u);
    // The second row is removed, so the id in the request must be 202. An id taken from the first
    // row would show.
    my->rows()[1]->RemoveClicked();
    EXPECT_TRUE(SentTo("/level_auth/delete").empty()) << "nothing goes before the player confirms";
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->lbInfo->text, engine::Localization::Get(CommunityTexts::kRemoveAsk));
    Notice()->ConfirmClicked();
    game.RunFrames(2);
    auto deletes = SentTo("/level_auth/delete");
    ASSERT_EQ(deletes.size(), 1u);
    // Searched for rather than compared whole, so the check does not depend on what else the body
    // holds.
    EXPECT_NE(deletes[0].body.find("\"levelId\":202"), std::string::npos) << deletes[0].body;
    // Still just the opening fetch. The list is asked for again once the server has confirmed the
    // delete, as an earlier fetch could still bring the removed level.
    EXPECT_EQ(SentTo("/level_auth/my_list").size(), 1u);
    Answer("/level_auth/delete", true, Ok());
    ASSERT_EQ(SentTo("/level_auth/my_list").size(), 2u) << "the list is fetched again";
    Answer("/level_auth/my_list", true, LevelsReply({{.id = 201}}));
    // The rows follow the list that the server sent back, which now holds 201 alone.
    ASSERT_EQ(screen()->rows().size(), 1u);
    EXPECT_EQ(screen()->rows()[0]->level()._id, 201);
}

TEST_F(MyLevelsTest, RemoveCancelledSendsNothing) {
    auto* my = OpenWith({{.id = 301}});
    my->rows()[0]->RemoveClicked();
    ASSERT_NE(Notice(), nullptr);
    Notice()->CancelClicked();
    // Gives a request that was wrongly put off to a later frame the time to show up.
    game.RunFrames(2);
    EXPECT_TRUE(SentTo("/level_auth/delete").empty());
    EXPECT_EQ(screen()->rows().size(), 1u);
}

TEST_F(MyLevelsTest, ARemoveTheServerRefusesKeepsTheListAndSaysSo) {
    auto* my = OpenWith({{.id = 401}});
    my->rows()[0]->RemoveClicked();
    Notice()->ConfirmClicked();
    game.RunFrames(2);
    Answer("/level_auth/delete", false, "refused");
    ASSERT_NE(Notice(), nullptr);
    // The text tells this notice from the question that was asked before the delete.
    EXPECT_EQ(Notice()->lbInfo->text, "Connection Error, Please Try Again!");
    // A refused delete changes nothing on the server, so there is no second fetch and the row
    // stays.
    EXPECT_EQ(SentTo("/level_auth/my_list").size(), 1u);
    EXPECT_EQ(screen()->rows().size(), 1u);
}

TEST_F(MyLevelsTest, EditHandsTheLevelToTheEditor) {
    auto* my = OpenWith({{.id = 501}, {.id = 502}});
    // Ends any edit still open in the shared manager first, so the level found below comes from
    // this click.
    LevelMan::Instance()->EndEditLevel();
    my->rows()[1]->EditClicked();
    // The level is handed over during the click, before the frames in which the editor scene
    // loads.
    ASSERT_TRUE(LevelMan::Instance()->editServerConfig.has_value());
    EXPECT_EQ(LevelMan::Instance()->editServerConfig->_id, 502);
    game.RunFrames(2);
    EXPECT_TRUE(IsCurrent("EditorScene"));
}

TEST_F(MyLevelsTest, AFailedFetchKeepsTheLevelsShownBefore) {
    OpenWith({{.id = 601}, {.id = 602}});
    // Leaving and coming back builds a new screen, so the two rows seen next must come from levels
    // kept outside the scene.
    game.LoadScene(CommunityMan::kLobbyScene);
    game.LoadScene(CommunityMan::kMyLevelsScene);
    EXPECT_EQ(screen()->rows().size(), 2u) << "what was fetched before shows at once";
    Answer("/level_auth/my_list", false, "timeout");
    EXPECT_EQ(screen()->rows().size(), 2u);
    // With rows to show, a failed fetch does not turn into the failed state.
    EXPECT_EQ(screen()->state(), MyLevelScene::State::Rows);
}

}  // namespace
