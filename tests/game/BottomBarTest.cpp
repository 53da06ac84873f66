// The game scene's bottom buttons share the bar's width, whichever are shown.
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "game/VorpaneGameScene.h"
#include "progression/GameMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives the x centres in the fixed order hint, remember, skin, skip, leaving out a button that is
// missing or inactive.
std::vector<float> ShownCentres(VorpaneGameScene* s) {
    std::vector<float> xs;
    for (auto* b : {s->ndHint, s->ndRemember, s->ndNormal->Find("btnSkin"), s->ndSkip})
        if (b && b->activeSelf()) xs.push_back(engine::UIRect::Of(*b).centre.x);
    return xs;
}

TEST(BottomBar, TheButtonsShownShareTheBarEvenly) {
    GameHarness game;
    game.PlayLevel(7);
    EXPECT_EQ(ShownCentres(game.scene()), (std::vector<float>{-240.f, 0.f, 240.f})) << "skip hidden";
    GameMan::Instance()->failCount = 3;
    // The level is played again so that the scene starts with the new fail count. Three buttons
    // sit 240 apart and four sit 180 apart, which is 720 divided by 3 and by 4.
    game.PlayLevel(7);
    EXPECT_EQ(ShownCentres(game.scene()), (std::vector<float>{-270.f, -90.f, 90.f, 270.f})) << "skip shown";
}

}  // namespace
