#include "core/DialogManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The screen point of a control's centre (the inverse of Canvas::FromScreen).
glm::vec2 ScreenPointOf(const std::string& name) {
    engine::Button* b = engine::EventSystem::FindButton(name);
    EXPECT_NE(b, nullptr) << name;
    if (!b) return {0.f, 0.f};
    glm::vec2 c = engine::UIRect::Of(*b->gameObject()).centre;
    float s = engine::Canvas::Scale();
    return {c.x * s + engine::Screen::width() * 0.5f, c.y * s + engine::Screen::height() * 0.5f};
}

void Click(GameHarness& game, glm::vec2 at) {
    engine::Input::Get().FeedDown(0, at);
    game.RunFrames(1);
    engine::Input::Get().FeedUp(0, at);
    game.RunFrames(2);
}

// Double-clicking Home in a level: the first click goes home; the second,
// arriving on the home screen, must not press the offer button that lies
// where Home was. A click after a double-click's time works again.
TEST(ScreenChangeInput, TheSecondClickOfADoubleClickDoesNotReachTheNextScreen) {
    GameHarness game;
    game.PlayLevel(3);
    glm::vec2 home = ScreenPointOf("btnHome");
    Click(game, home);
    ASSERT_EQ(engine::SceneManager::Get().CurrentSceneName(), "StartScene");
    engine::Button* under = nullptr;
    for (const char* name : {"btnSpecialOffer", "btnSetting", "btnSkin"})
        if (auto* b = engine::EventSystem::FindButton(name); b && engine::UIRect::Of(*b->gameObject()).Contains(
                                                                      engine::Canvas::FromScreen(home)))
            under = b;
    ASSERT_NE(under, nullptr) << "a control of the home screen lies where Home was";

    Click(game, home);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog()) << "the second click pressed " << under->gameObject()->name;

    game.RunSeconds(0.5f);
    Click(game, home);
    EXPECT_TRUE(DialogManager::Instance()->HasDialog()) << "a later click is a click";
}

}  // namespace
