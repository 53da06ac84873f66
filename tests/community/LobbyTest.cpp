// The challenge lobby against a played server: tabs fetch their kind, rows
// play and like their level, a failed fetch keeps what was shown.
#include "community/ChallengeLobbyScene.h"
#include "community/ChallengeRowComponent.h"
#include "community/CommunityMan.h"
#include "community/CommunityTexts.h"
#include "community/VerticalScroll.h"
#include "core/DialogManager.h"
#include "engine/i18n/Localization.h"
#include "core/NoticeComponent.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "online/LevelMan.h"
#include "community/CommunityFixture.h"

#include <algorithm>

using namespace community_test;

namespace {

// Drives the lobby as a player would, by clicking buttons found by name, and plays the server by
// answering the requests the lobby has sent. Requests stay in the record after their answer, so a
// test either clears `sent` or counts totals over its whole run.
class LobbyTest : public CommunityFixture {
protected:
    ChallengeLobbyScene* OpenLobby() {
        game.LoadScene(CommunityMan::kLobbyScene);
        return lobby();
    }
    // Looked up anew on each call, because loading a scene again replaces the lobby object.
    static ChallengeLobbyScene* lobby() { return engine::SceneManager::Get().FindObjectOfType<ChallengeLobbyScene>(); }
    // Gives null without a lobby or past the last row. The tests use the result directly, so they
    // check the number of rows first.
    static ChallengeRowComponent* Row(int i) {
        auto* l = lobby();
        return l && i < static_cast<int>(l->rows().size()) ? l->rows()[static_cast<size_t>(i)] : nullptr;
    }
    static engine::Button* ButtonNamed(const std::string& name) { return engine::EventSystem::FindButton(name); }
    // Looks through the loaded objects for an active one of that name, with its parents active
    // too. A name that no object has gives false, just like a hidden object.
    static bool Active(const std::string& name) {
        bool on = false;
        engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
            if (g.name == name && g.activeInHierarchy()) on = true;
        });
        return on;
    }
    // Opens a tab as the player does.
    void PressTab(const std::string& word) {
        // The button's name is built from the tab's word, which must be that of an existing tab
        // because the result is used unchecked.
        ButtonNamed("tab_" + word)->Click();
        game.RunFrames(1);
    }
    // The lobby on its first tab with these levels.
    void LobbyWith(const std::vector<Level>& levels) {
        // A failed assertion leaves this helper but not the test that called it, and it needs a
        // function that returns void.
        ASSERT_TRUE(OpenLobby());
        Answer("/level/list", true, LevelsReply(levels));
    }
};

TEST_F(LobbyTest, OpensOnTheTabShownLastAndFetchesIt) {
    // Set before the scene loads, since the lobby picks its opening tab from it while it opens.
    CommunityMan::Instance()->lastTab = LevelType::MostHard;
    ASSERT_TRUE(OpenLobby());
    auto fetches = SentTo("/level/list");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(TypeOf(fetches[0]), static_cast<int>(LevelType::MostHard));
    // Nothing has answered the fetch yet, so the lobby is still waiting and the status label says
    // so.
    EXPECT_EQ(lobby()->state(), ChallengeLobbyScene::State::Loading);
    EXPECT_EQ(game.LabelText("lblStatus"), engine::Localization::Get(CommunityTexts::kLoading));
}

TEST_F(LobbyTest, EveryTabFetchesItsOwnKind) {
    ASSERT_TRUE(OpenLobby());
    // Answers the opening fetch first. A kind that is still on its way is not asked for again, so
    // that tab would send nothing when the loop presses it.
    Answer("/level/list", true, LevelsReply({}));
    for (const auto& tab : ChallengeLobbyScene::Tabs()) {
        // Leaves just the requests of this press in the record, so the count of one belongs to
        // this tab.
        sent.clear();
        PressTab(tab.word);
        auto fetches = SentTo("/level/list");
        ASSERT_EQ(fetches.size(), 1u) << tab.word;
        EXPECT_EQ(TypeOf(fetches[0]), static_cast<int>(tab.type)) << tab.word;
        EXPECT_EQ(lobby()->openTab(), tab.type);
    }
}

TEST_F(LobbyTest, ATabOpenedTwiceQuicklyFetchesOnceAndShowsTheAnswer) {
    ASSERT_TRUE(OpenLobby());
    Answer("/level/list", true, LevelsReply({}));
    sent.clear();
    // No answer arrives between these presses. The third one returns to a kind already on its way
    // and adds no request, which leaves two for three presses.
    PressTab("newest");
    PressTab("random");
    PressTab("newest");
    auto fetches = SentTo("/level/list");
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(TypeOf(fetches[0]), static_cast<int>(LevelType::Newest));
    EXPECT_EQ(TypeOf(fetches[1]), static_cast<int>(LevelType::Random));
    // The first answer is the one the reopened tab waits for.
    Answer("/level/list", true, LevelsReply({{.id = 11}, {.id = 12}}));
    // The request sent by the first press serves the reopened tab, though another tab was open in
    // between.
    EXPECT_EQ(lobby()->state(), ChallengeLobbyScene::State::Rows);
    EXPECT_EQ(lobby()->rows().size(), 2u);
    // The other kind's answer does not replace the open tab's rows.
    Answer("/level/list", true, LevelsReply({{.id = 13}}));
    EXPECT_EQ(lobby()->rows().size(), 2u);
}

TEST_F(LobbyTest, RowsShowAuthorLikesPlaysAndWinRate) {
    // The first level was won 6 times in 8 plays, which gives 75%. The second has no plays to
    // divide by and no author, so both of its fallback texts show.
    LobbyWith({{.id = 21, .author = "Bo", .likes = 4, .plays = 8, .wins = 6}, {.id = 22, .author = "", .plays = 0}});
    ASSERT_EQ(lobby()->rows().size(), 2u);
    auto* first = Row(0);
    EXPECT_EQ(first->lblAuthor->text, "Bo");
    EXPECT_EQ(first->lblLikes->text, "4");
    EXPECT_EQ(first->lblPlays->text, "8");
    EXPECT_EQ(first->lblWinRate->text, "75%");
    // The level was given no content here, so the default content of a test level must be a board
    // that reads.
    EXPECT_FALSE(first->IsBroken());
    EXPECT_GT(first->ndPreview->childCount(), 0u) << "the board is drawn";
    EXPECT_EQ(Row(1)->lblAuthor->text, engine::Localization::Get(CommunityTexts::kGuest));
    EXPECT_EQ(Row(1)->lblWinRate->text, CommunityTexts::kNoWinRate) << "nobody played it yet";
}

TEST_F(LobbyTest, AnEmptyListSaysSo) {
    LobbyWith({});
    // An answered but empty list is a state of its own, apart from loading and from failure.
    EXPECT_EQ(lobby()->state(), ChallengeLobbyScene::State::Empty);
    EXPECT_EQ(game.LabelText("lblStatus"), engine::Localization::Get(CommunityTexts::kEmpty));
}

TEST_F(LobbyTest, AFailedFetchKeepsTheRowsAndSaysTheyAreOld) {
    // Three different ids, so that the last check can tell that the same rows are still there and
    // in the same order.
    LobbyWith({{.id = 31}, {.id = 32}, {.id = 33}});
    ASSERT_EQ(lobby()->rows().size(), 3u);
    PressTab("recommend");
    EXPECT_EQ(lobby()->rows().size(), 3u) << "the old rows stay while the tab is fetched again";
    Answer("/level/list", false, "timeout");
    EXPECT_EQ(lobby()->rows().size(), 3u);
    // A failure with rows on screen stays in the rows state and shows the stale mark. The failed
    // state is for a lobby that has nothing to show.
    EXPECT_EQ(lobby()->state(), ChallengeLobbyScene::State::Rows);
    EXPECT_TRUE(Active("ndStale"));
    EXPECT_EQ(Row(2)->levelId(), 33);
}

TEST_F(LobbyTest, AFailedFirstFetchSaysSoAndATapTriesAgain) {
    ASSERT_TRUE(OpenLobby());
    Answer("/level/list", false, "timeout");
    EXPECT_EQ(lobby()->state(), ChallengeLobbyScene::State::Failed);
    EXPECT_EQ(game.LabelText("lblStatus"), engine::Localization::Get(CommunityTexts::kFailed));
    // There are no rows that could be old, so the stale mark stays off and the status label
    // carries the message.
    EXPECT_FALSE(Active("ndStale"));
    PressTab("recommend");
    Answer("/level/list", true, LevelsReply({{.id = 41}}));
    EXPECT_EQ(lobby()->rows().size(), 1u);
    // The failure text has to go once rows arrive, or it would lie over them.
    EXPECT_FALSE(Active("lblStatus"));
}

TEST_F(LobbyTest, ATapPlaysTheRowsLevelFromTheOpenTab) {
    ASSERT_TRUE(OpenLobby());
    Answer("/level/list", true, LevelsReply({}));
    PressTab("liked");
    Answer("/level/list", true, LevelsReply({{.id = 51}, {.id = 52}, {.id = 53}}));
    // Rows are named by their index from 0, so row1 is the second level, with id 52.
    ButtonNamed("row1")->Click();
    auto* levels = LevelMan::Instance();
    // The click hands the level over at once, before any frame runs, so the game scene finds it
    // ready when it loads.
    EXPECT_TRUE(levels->IsPlayingChallenge());
    EXPECT_EQ(levels->CurrentLevelType(), LevelType::LikeSort);
    EXPECT_EQ(levels->LevelIndex(), 1);
    ASSERT_NE(levels->GetCurrentLevelConfig(), nullptr);
    EXPECT_EQ(levels->GetCurrentLevelConfig()->_id, 52);
    EXPECT_TRUE(PlayerMan::Instance()->IsPlayedChallenge(52));
    // The neighbour stays unplayed, which shows that the mark goes to the tapped level and not to
    // the whole list.
    EXPECT_FALSE(PlayerMan::Instance()->IsPlayedChallenge(51));
    game.RunFrames(2);
    EXPECT_TRUE(IsCurrent("GameScene"));
    // The tab is remembered outside the scene, so a later visit to the lobby can open on it again.
    EXPECT_EQ(CommunityMan::Instance()->lastTab, LevelType::LikeSort);
}

TEST_F(LobbyTest, ContentThatDoesNotReadIsARowThatCannotBePlayed) {
    // Two ways to be unreadable: JSON that holds a width and nothing more, and text that is no
    // JSON. The third level has default content and shows that bad neighbours do not spoil a good
    // row.
    LobbyWith({{.id = 61, .content = "{\"width\":3}"}, {.id = 62, .content = "not json"}, {.id = 63}});
    for (int i : {0, 1}) {
        auto* row = Row(i);
        EXPECT_TRUE(row->IsBroken()) << i;
        EXPECT_FALSE(row->btnLike->gameObject()->activeSelf()) << "nothing to like";
        EXPECT_TRUE(row->lblBroken->gameObject()->activeSelf());
    }
    EXPECT_FALSE(Row(2)->IsBroken());
    ButtonNamed("row0")->Click();
    // A playable row reaches the game scene within two frames, so still being in the lobby after
    // two means the tap did nothing.
    game.RunFrames(2);
    EXPECT_TRUE(IsCurrent(CommunityMan::kLobbyScene));
    EXPECT_FALSE(LevelMan::Instance()->IsPlayingChallenge());
    EXPECT_FALSE(PlayerMan::Instance()->IsPlayedChallenge(61));
}

TEST_F(LobbyTest, ALikeIsSentOnceAndKept) {
    LobbyWith({{.id = 71, .likes = 9}});
    auto* row = Row(0);
    EXPECT_EQ(row->imgLike->sprite, "like_off");
    row->btnLike->Click();
    // No answer comes between the two clicks, so the first like is still on its way here.
    row->btnLike->Click();
    auto likes = SentTo("/level/feedback");
    ASSERT_EQ(likes.size(), 1u) << "a second tap while the first is on its way sends nothing";
    EXPECT_EQ(likes[0].body, "{\"like\":true,\"levelId\":71}");
    // The icon turns on with the tap, before the server has answered.
    EXPECT_EQ(row->imgLike->sprite, "like_on");
    Answer("/level/feedback", true, Ok());
    EXPECT_TRUE(PlayerMan::Instance()->IsLiked(71));
    // The count goes from 9 to 10 without the list being fetched again.
    EXPECT_EQ(row->lblLikes->text, "10");
    // Now the like is kept rather than on its way, and that blocks a further request just the
    // same.
    row->btnLike->Click();
    EXPECT_EQ(SentTo("/level/feedback").size(), 1u);

    // Another visit: the kept like shows and is not sent again.
    game.LoadScene("StartScene");
    LobbyWith({{.id = 71, .likes = 10}});
    // The old row went with its scene, so the new one is looked up. Its icon comes from the
    // player's kept likes, as no like was sent on this visit.
    EXPECT_EQ(Row(0)->imgLike->sprite, "like_on");
    Row(0)->btnLike->Click();
    // The record was not cleared, so one request is the total for both visits.
    EXPECT_EQ(SentTo("/level/feedback").size(), 1u);
}

TEST_F(LobbyTest, ALikeThatFailsIsNotKeptAndCanBeSentAgain) {
    LobbyWith({{.id = 81, .likes = 2}});
    auto* row = Row(0);
    row->btnLike->Click();
    Answer("/level/feedback", false, "refused");
    EXPECT_FALSE(PlayerMan::Instance()->IsLiked(81));
    // The icon lit by the tap goes off again, and the count stays at the 2 that the server gave.
    EXPECT_EQ(row->imgLike->sprite, "like_off");
    EXPECT_EQ(row->lblLikes->text, "2");
    auto* notice = DialogManager::Instance()->Top();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponent<NoticeComponent>()->lbInfo->text, "Connection Error, Please Try Again!");
    // Closes the error notice and lets it go before the next tap.
    DialogManager::Instance()->CloseAll();
    game.RunFrames(2);
    row->btnLike->Click();
    // Both attempts count. The failed one must not leave the row thinking that a like is still on
    // its way.
    EXPECT_EQ(SentTo("/level/feedback").size(), 2u);
}

TEST_F(LobbyTest, ADragScrollsTheListAndDoesNotPlayTheRowItEndsOn) {
    std::vector<Level> many;
    for (int i = 0; i < 10; ++i) many.push_back({.id = 90 + i});
    LobbyWith(many);
    auto* list = lobby()->list;
    // The list has to be longer than its view, or there would be nothing to scroll and the checks
    // below would mean nothing.
    ASSERT_GT(list->Travel(), 0.f);
    EXPECT_FALSE(Row(9)->gameObject()->activeSelf()) << "rows below the view are not drawn";
    // The finger moves up by 4 world units, which brings later rows into view, and lets go over
    // the list, where a plain tap would play a row.
    game.DrawLine({0.f, -4.f}, {0.f, 0.f}, 0.3f);
    game.RunFrames(2);
    EXPECT_GT(list->offset(), 200.f);
    EXPECT_TRUE(IsCurrent(CommunityMan::kLobbyScene)) << "the drag is no tap";
    EXPECT_FALSE(LevelMan::Instance()->IsPlayingChallenge());
    // An offset far past the end is cut to the full travel. The rows that show are updated in the
    // same call, with no frame in between.
    list->SetOffset(1e9f);
    EXPECT_FLOAT_EQ(list->offset(), list->Travel());
    EXPECT_TRUE(Row(9)->gameObject()->activeSelf());
    EXPECT_FALSE(Row(0)->gameObject()->activeSelf());
}

TEST_F(LobbyTest, TheMouseWheelScrollsTheListUnderThePointer) {
    std::vector<Level> many;
    for (int i = 0; i < 10; ++i) many.push_back({.id = 110 + i});
    LobbyWith(many);
    auto* list = lobby()->list;
    auto turn = [&](glm::vec2 world, float notches) {
        // The input takes screen points, so the world point goes through the camera first. The
        // frame that follows lets the list read the turn.
        engine::Input::Get().FeedWheel(engine::Camera::main()->WorldToScreenPoint(world), notches);
        game.RunFrames(1);
    };
    struct Case {
        glm::vec2 at;
        float notches, offset;
    };
    // Towards the player scrolls down, away back up; the header above the list takes no turn.
    for (Case c : {Case{{0.f, -2.f}, -2.f, 2 * list->wheelStep}, Case{{0.f, 5.5f}, -3.f, 2 * list->wheelStep},
                   Case{{2.f, -5.f}, 1.f, list->wheelStep}, Case{{0.f, 0.f}, 5.f, 0.f},
                   Case{{0.f, 0.f}, -100.f, list->Travel()}}) {
        turn(c.at, c.notches);
        EXPECT_FLOAT_EQ(list->offset(), c.offset) << c.notches << " at " << c.at.x << "," << c.at.y;
    }
    // Nothing is fed before this frame, so a turn that was kept over would show as a further move.
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(list->offset(), list->Travel()) << "a turn counts in its own frame only";
}

TEST_F(LobbyTest, BackLeadsHomeAndMyLevelsToThePlayersList) {
    LobbyWith({});
    ButtonNamed("btnMyLevels")->Click();
    game.RunFrames(2);
    EXPECT_TRUE(IsCurrent(CommunityMan::kMyLevelsScene));
    // The first button has left the lobby, so it is loaded and answered again before the other
    // button is tried.
    LobbyWith({});
    ButtonNamed("btnBack")->Click();
    game.RunFrames(2);
    EXPECT_TRUE(IsCurrent("StartScene"));
}

}  // namespace
