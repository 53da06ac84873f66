#include "engine/app/Application.h"
#include "game/VorpaneGameScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Losing the window's focus stops the game's time: a level whose last line is
// drawn is not judged (nor restarted) until the player is back.
TEST(Pause, LosingFocusStopsTheLevelsTimelineUntilItReturns) {
    GameHarness game;
    auto& app = engine::Application::Get();
    std::vector<bool> heard;
    auto saved = app.onPause;
    app.onPause = [&](bool p) { heard.push_back(p); };

    game.PlayLevel(1);
    game.DrawLine({0.1f, 2.4f}, {-0.1f, -2.4f});
    app.SetPaused(true);
    app.SetPaused(true);  // minimised after losing the focus: one pause
    game.RunSeconds(5.f);
    EXPECT_EQ(game.scene()->gameStep, GameStep::Draw) << "judged while away";

    app.SetPaused(false);
    game.RunSeconds(3.f);
    EXPECT_EQ(game.scene()->gameStep, GameStep::Win);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    app.onPause = saved;
}

}  // namespace
