// Escape on the desktop: the top dialog's closing button, else the screen's
// way back; never a choice the player did not make.
#include "core/DialogManager.h"
#include "core/SettingComponent.h"
#include "engine/input/Keyboard.h"
#include "engine/scene/Scene.h"
#include "progression/VorpaneSuccessComponent.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

// Feeds press and release together before any frame runs, then gives the game half a second to
// react and finish a scene change or a closing dialog.
void PressEscape(GameHarness& game) {
    engine::Keyboard::Get().FeedPress(engine::Key::Escape);
    engine::Keyboard::Get().FeedRelease(engine::Key::Escape);
    game.RunSeconds(0.5f);
}

TEST(BackKey, LeavesTheScreensThatHaveAWayBack) {
    GameHarness game;
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {{"LevelScene", "StartScene"}, {"StartScene", "StartScene"}};
    // StartScene is listed as leading to itself because it has no screen to go back to; Escape
    // must leave it loaded.
    for (const Case& c : cases) {
        game.LoadScene(c.from);
        game.RunSeconds(0.5f);
        PressEscape(game);
        EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), c.to) << c.from;
    }
    game.PlayLevel(3);
    game.RunSeconds(0.5f);
    PressEscape(game);
    // Only leaving GameScene is checked, not which scene follows.
    EXPECT_NE(engine::SceneManager::Get().CurrentSceneName(), "GameScene") << "the game scene goes home";
}

TEST(BackKey, ClosesTheTopDialogOnly) {
    GameHarness game;
    game.LoadScene("StartScene");
    game.RunSeconds(0.5f);
    ASSERT_TRUE(SettingComponent::CreateAndPop());
    game.RunSeconds(0.5f);
    ASSERT_TRUE(DialogManager::Instance()->HasDialog());
    PressEscape(game);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    // The same key press must not be used twice, once for the dialog and once for the screen
    // behind it.
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "StartScene") << "one press, one step back";
}

TEST(BackKey, LeavesTheWinDialogToThePlayersChoice) {
    GameHarness game;
    game.PlayLevel(1);
    game.RunSeconds(0.5f);
    // This stroke wins level 1, and the 3 s after it leave time for the win dialog to appear.
    game.DrawLine({0.1f, 2.4f}, {-0.1f, -2.4f}, 0.3f);
    game.RunSeconds(3.f);
    // Makes sure the win dialog really is on top; otherwise the checks after Escape would prove
    // nothing about it.
    ASSERT_TRUE(DialogManager::Instance()->Top() && DialogManager::Instance()->Top()->GetComponent<VorpaneSuccessComponent>());
    PressEscape(game);
    EXPECT_TRUE(DialogManager::Instance()->HasDialog());
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "GameScene");
}

}  // namespace
