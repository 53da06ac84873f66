/*
 * Opens the level list on a chosen profile and number of levels, then checks its tiles, page,
 * arrows and locks. The tests set the shared config and player singletons first and load the scene
 * afterwards, since the scene takes its opening page from them. Pages hold six tiles and count
 * from 0, while the page label and the level ids count from 1.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "progression/VorpaneLevelItemComponent.h"
#include "progression/VorpaneLevelScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

class LevelList : public ::testing::Test {
protected:
    // Cuts or stretches the shared level list to the given length, sets the player's progress and
    // opens the list on it. The shortened list stays in place afterwards, so a later call builds
    // from what the earlier one left.
    VorpaneLevelScene* Open(int levels, int furthest) {
        auto* cm = ConfigMan::Instance();
        // A copy, since the list itself is cleared on the next line and refilled from this one.
        auto real = cm->levelConfigs;
        cm->levelConfigs.clear();
        // The remainder repeats the records when more levels are asked for than there are: with 4
        // records, level 5 takes record 0 again.
        for (int i = 1; i <= levels; ++i) cm->levelConfigs.push_back(real[(i - 1) % real.size()]);
        PlayerMan::Instance()->GetPlayer().level = furthest;
        game.LoadScene("LevelScene");
        return engine::SceneManager::Get().FindObjectOfType<VorpaneLevelScene>();
    }
    GameHarness game;
};

TEST_F(LevelList, OpensOnThePageOfTheFurthestLevelWithPreviewsAndLocks) {
    // The list holds the shipped records; ids follow their positions.
    game.EnsureLevels(18);
    PlayerMan::Instance()->GetPlayer().level = 13;
    game.LoadScene("LevelScene");
    auto* s = engine::SceneManager::Get().FindObjectOfType<VorpaneLevelScene>();
    ASSERT_NE(s, nullptr);
    // Level 13 falls on page (13 - 1) / 6 = 2, as its first tile.
    EXPECT_EQ(s->currentPageIndex, 2);
    EXPECT_EQ(s->levelItems[0]->levelConfig->id, 13);
    EXPECT_FALSE(s->levelItems[0]->IsLocked());
    EXPECT_TRUE(s->levelItems[0]->ndUnLock->activeSelf());
    EXPECT_GT(s->levelItems[0]->ndLevel->childCount(), 0u) << "a live preview";
    EXPECT_FLOAT_EQ(s->levelItems[0]->ndLevel->child(0)->localScale.x, 0.28f);
    for (int k = 1; k < 6; ++k) EXPECT_TRUE(s->levelItems[k]->ndLock->activeSelf()) << k;
    EXPECT_EQ(s->levelItems[0]->lblLevel->text, "LV13");
    // A locked tile does nothing.
    s->levelItems[1]->LevelClicked();
    game.RunFrames(1);
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "LevelScene");
    s->levelItems[0]->LevelClicked();
    // The click only asks for the new scene; it is loaded in the frames that follow.
    game.RunFrames(2);
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "GameScene");
    EXPECT_EQ(GameMan::Instance()->currentLevel, 13);
}

TEST_F(LevelList, PagingCases) {
    struct Case {
        int levels, furthest, page, pages, visibleOnPage;
        bool left, right;
    };
    // 100 levels fill 16 pages and leave 4 tiles on a 17th. Progress past the end, 150 of 100, is
    // held to that last page. With 12 levels and progress 7, the page is (7 - 1) / 6 = 1, the last
    // of 2, so only the left arrow acts.
    for (auto c : {Case{100, 1, 0, 17, 6, false, true}, Case{100, 100, 16, 17, 4, true, false},
                   Case{100, 150, 16, 17, 4, true, false}, Case{4, 2, 0, 1, 4, false, false},
                   Case{12, 7, 1, 2, 6, true, false}}) {
        auto* s = Open(c.levels, c.furthest);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->pageCount, c.pages) << c.levels;
        EXPECT_EQ(s->currentPageIndex, c.page) << c.levels << "/" << c.furthest;
        EXPECT_EQ(s->leftButton->interactable, c.left);
        EXPECT_EQ(s->rightButton->interactable, c.right);
        int visible = 0;
        for (auto* t : s->levelItems) visible += t->gameObject()->activeSelf();
        EXPECT_EQ(visible, c.visibleOnPage);
        // Once progress reaches the last level, no visible tile may be locked.
        if (c.furthest >= c.levels)
            for (auto* t : s->levelItems)
                if (t->gameObject()->activeSelf()) EXPECT_FALSE(t->IsLocked());
    }
}

TEST_F(LevelList, ArrowsTurnThePages) {
    auto* s = Open(20, 1);
    s->RightClicked();
    EXPECT_EQ(s->currentPageIndex, 1);
    // Tiles are reused for each page: the first one now shows level 6 + 1.
    EXPECT_EQ(s->levelItems[0]->lblLevel2->text, "LV7");
    EXPECT_TRUE(s->leftButton->interactable);
    s->LeftClicked();
    EXPECT_EQ(s->currentPageIndex, 0);
    EXPECT_FALSE(s->leftButton->interactable);
}

TEST_F(LevelList, WonLevelsShowTheirBestStarsAndTheNextLevelIsFramed) {
    // Stars must be recorded before the list opens. Level 1 gets two, while level 2 counts as won
    // only because progress stands at 3.
    PlayerMan::Instance()->UpdateStarCount(1, 2);
    auto* s = Open(20, 3);
    ASSERT_NE(s, nullptr);
    auto* won = s->levelItems[0];  // stars kept
    EXPECT_TRUE(won->ndStars->activeSelf());
    EXPECT_FALSE(won->ndDone->activeSelf());
    EXPECT_EQ(won->stars[1]->color, glm::vec4(1.f));
    EXPECT_NE(won->stars[2]->color, glm::vec4(1.f)) << "the third star is not earned";
    auto* wonBefore = s->levelItems[1];  // won before stars were kept
    EXPECT_FALSE(wonBefore->ndStars->activeSelf());
    EXPECT_TRUE(wonBefore->ndDone->activeSelf());
    EXPECT_TRUE(s->levelItems[2]->ndCurrent->activeSelf());
    // The frame belongs to the level to play next, not to won ones or to level 4, which is still
    // ahead.
    for (int k : {0, 1, 3}) EXPECT_FALSE(s->levelItems[k]->ndCurrent->activeSelf()) << k;
    EXPECT_FALSE(s->levelItems[3]->ndStars->activeSelf());
    EXPECT_EQ(game.LabelText("lblPage"), "1 / 4");
}

TEST_F(LevelList, AnArrowThatCannotActIsDrawnDimmedAndATurnedPageSlidesIn) {
    auto* s = Open(20, 1);
    EXPECT_EQ(engine::Button::TintFor(*s->leftButton->gameObject()), engine::Button::kDisabledTint);
    EXPECT_EQ(engine::Button::TintFor(*s->rightButton->gameObject()), glm::vec4(1.f));
    s->RightClicked();
    EXPECT_EQ(game.LabelText("lblPage"), "2 / 4");
    // Read straight after the click, before a frame can move the page towards 0.
    float start = s->levelPage->localPosition.x;
    EXPECT_GT(start, 0.f) << "the next page comes in from the right";
    // The extra 0.1 s lets the slide finish, so the resting place can be compared exactly.
    game.RunSeconds(VorpaneLevelScene::kSlideSeconds + 0.1f);
    EXPECT_FLOAT_EQ(s->levelPage->localPosition.x, 0.f);
    EXPECT_EQ(engine::Button::TintFor(*s->leftButton->gameObject()), glm::vec4(1.f));
    s->LeftClicked();
    EXPECT_LT(s->levelPage->localPosition.x, 0.f) << "the page before comes in from the left";
}

}  // namespace
