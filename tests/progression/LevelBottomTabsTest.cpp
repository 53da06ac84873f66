/*
 * Builds a tab bar by hand under the start scene's canvas and checks where its parts stand, first
 * in the opening state and then after a click. The component gets its objects before the first
 * frame runs, because its start step places them. Distances count from the centre of a 720-wide
 * bar, in which the selected tab takes 180 and each other tab 135.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "progression/LevelBottomTabs.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

TEST(LevelBottomTabs, TheSelectedTabIsWiderRaisedAndItsPageCentred) {
    GameHarness game;
    game.LoadScene("StartScene");
    auto* bar = GameObject::Create("bar", engine::Canvas::Find()->gameObject());
    auto* tabs = bar->AddComponent<LevelBottomTabs>();
    for (int i = 0; i < 5; ++i) {
        auto* b = GameObject::Create("tab" + std::to_string(i), bar);
        b->localPosition = {0.f, -560.f, 0.f};
        b->AddComponent<ButtonConfig>()->index = i;
        b->AddComponent<engine::Button>();
        tabs->ndButtons.push_back(b);
        tabs->ndNames.push_back(GameObject::Create("name" + std::to_string(i), bar));
        tabs->ndPages.push_back(GameObject::Create("page" + std::to_string(i), bar));
        // Lines stand between neighbouring tabs, so five tabs have four.
        if (i < 4) tabs->ndLines.push_back(GameObject::Create("line" + std::to_string(i), bar));
    }
    tabs->ndSelectBg = GameObject::Create("bg", bar);
    game.RunFrames(1);  // Start: tab 2 selected, no animation
    // Tab 1 spans 135 to 270 from the left edge, so its centre is 202.5 - 360 = -157.5.
    const float centres[5] = {-292.5f, -157.5f, 0.f, 157.5f, 292.5f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(tabs->ndButtons[i]->localPosition.x, centres[i]) << i;
        EXPECT_FLOAT_EQ(tabs->ndPages[i]->localPosition.x, (i - 2) * 720.f) << i;
        EXPECT_EQ(tabs->ndNames[i]->activeSelf(), i == 2);
    }
    EXPECT_FLOAT_EQ(tabs->ndButtons[2]->localScale.x, 1.3f);
    EXPECT_FLOAT_EQ(tabs->ndButtons[2]->localPosition.y, -540.f);
    EXPECT_FLOAT_EQ(tabs->ndLines[1]->localPosition.x, -90.f);

    tabs->OnButtonClicked(tabs->ndButtons[4]);
    // The click starts an animation, so the new places are compared with a tolerance once it has
    // run.
    game.RunSeconds(0.25f);
    EXPECT_EQ(tabs->currentTabIndex, 4);
    EXPECT_NEAR(tabs->ndButtons[4]->localScale.x, 1.3f, 1e-4f);
    EXPECT_NEAR(tabs->ndButtons[4]->localPosition.x, 270.f, 1e-3f);
    EXPECT_NEAR(tabs->ndPages[4]->localPosition.x, 0.f, 1e-3f);
    EXPECT_NEAR(tabs->ndSelectBg->localPosition.x, 4 * 135.f + 90.f - 360.f, 1e-3f);
}

}  // namespace
