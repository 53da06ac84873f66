/*
 * Follows a diamond from the line that crosses it to the player's balance. A line first raises the
 * scene's own count and sends an image flying to the label; the balance moves later, when the win
 * dialog's button is clicked. The parameterised test plays level 1 to four different endings and
 * compares the balance before and after. The last test watches the pooled images that make the
 * flight. The steps are timed against the verdict and the dialog, so the waits between them
 * matter.
 */
#include "core/DialogManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/VorpaneGameScene.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "store/DiamondsCollect.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Level 1: a wolf left, a pig right, a diamond on the solution line.
const glm::vec2 kWinFrom{0.1f, 2.4f}, kWinTo{-0.1f, -2.4f};
// Through the diamond, with the wolf and the pig left on one piece.
const glm::vec2 kLoseFrom{-3.5f, 1.6f}, kLoseTo{3.5f, 0.3f};

enum class Ending { Claimed, LeftUnclaimed, Lost, TryModeClaimed };

// credited is what the ending adds to the seven diamonds the player starts with: a claimed win
// ends at 7 + 6 = 13.
struct Case {
    Ending ending;
    int credited;
    const char* name;
};

class CollectedDiamonds : public ::testing::TestWithParam<Case> {};

TEST_P(CollectedDiamonds, AreCreditedOnlyWhenAWinIsClaimed) {
    const Case c = GetParam();
    GameHarness game;
    auto* pm = PlayerMan::Instance();
    // Starting above zero lets the test tell an untouched balance from one that was overwritten or
    // cleared.
    pm->AddDiamonds(7, "test", "none", 0, false);
    if (c.ending == Ending::TryModeClaimed) {
        // Try mode gets its own copy of level 1, so the level in the config list is not shared
        // with it.
        GameMan::Instance()->TryLevel(std::make_shared<LevelConfig>(*ConfigMan::Instance()->GetLevelConfig(
            1, LevelListType::Normal, "a")));
        game.LoadScene("GameScene");
    } else {
        game.PlayLevel(1);
    }
    bool lose = c.ending == Ending::Lost;
    game.DrawLine(lose ? kLoseFrom : kWinFrom, lose ? kLoseTo : kWinTo);
    ASSERT_EQ(game.scene()->currentDiamonds, 1) << "the line crosses the diamond";
    EXPECT_EQ(game.LabelText("lblCurrentDiamonds"), "1");
    // Long enough for the verdict, too short for the win dialog, so the balance can be checked
    // between the two.
    game.RunSeconds(0.6f);
    ASSERT_EQ(game.scene()->gameStep, lose ? GameStep::End : GameStep::Win);
    EXPECT_EQ(pm->GetDiamonds(), 7) << "nothing is credited before the claim";

    switch (c.ending) {
        case Ending::Claimed:
        case Ending::TryModeClaimed: {
            // Brings the time since the line to about 2.2 s, by which the dialog is up.
            game.RunSeconds(1.6f);
            ASSERT_TRUE(DialogManager::Instance()->HasDialog());
            // The win dialog's Next; try mode's notice has only OK.
            auto* button = engine::EventSystem::FindButton(c.ending == Ending::Claimed ? "btnNext" : "btnOk");
            ASSERT_NE(button, nullptr);
            button->Click();
            break;
        }
        // Leaves the scene after the win is judged but before its dialog appears, so there is
        // nothing to click.
        case Ending::LeftUnclaimed: game.LoadScene("StartScene"); break;
        case Ending::Lost: break;
    }
    // Gives a late credit time to arrive, which matters most for the endings that must add
    // nothing.
    game.RunSeconds(2.f);
    EXPECT_EQ(pm->GetDiamonds(), 7 + c.credited);
    EXPECT_EQ(pm->GetPlayer().diamonds, 7 + c.credited) << "kept in the profile";
}

INSTANTIATE_TEST_SUITE_P(Endings, CollectedDiamonds,
                         ::testing::Values(Case{Ending::Claimed, 1 + 5, "Claimed"},  // with the first win's reward
                                           Case{Ending::LeftUnclaimed, 0, "LeftUnclaimed"},
                                           Case{Ending::Lost, 0, "Lost"},
                                           Case{Ending::TryModeClaimed, 0, "TryModeClaimed"}),
                         [](const auto& info) { return std::string(info.param.name); });

using engine::GameObject;

TEST(DiamondPickup, FliesAnImageToTheCollectedCount) {
    GameHarness game;
    game.PlayLevel(1);
    ASSERT_NE(DiamondsCollect::Instance, nullptr);
    GameObject* target = engine::SceneManager::Get().ActiveScene().roots().front()->Find("lblCurrentDiamonds");
    game.DrawLine(kWinFrom, kWinTo);
    GameObject* collect = DiamondsCollect::Instance->gameObject();
    // The images are kept as children and switched on and off, so the child count stays at the
    // pool size and an active child is one in flight.
    ASSERT_EQ(collect->childCount(), static_cast<size_t>(DiamondsCollect::kPoolSize));
    int flying = 0;
    for (auto& img : collect->children()) flying += img->activeSelf() ? 1 : 0;
    EXPECT_EQ(flying, 1);
    game.RunSeconds(0.45f);
    for (auto& img : collect->children()) {
        EXPECT_FALSE(img->activeSelf()) << "landed and back in the pool";
        // An image still at the origin never flew. One that did keeps its landing place after
        // being switched off, so it can be measured against the label.
        if (img->localPosition != glm::vec3(0.f)) {
            glm::vec2 landed = engine::UIRect::Of(*img).centre;
            glm::vec2 aim = engine::UIRect::Of(*target).centre;
            EXPECT_NEAR(landed.x, aim.x, 0.5f);
            EXPECT_NEAR(landed.y, aim.y, 0.5f);
        }
    }
}

}  // namespace
