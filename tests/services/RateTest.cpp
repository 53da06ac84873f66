// The rating request through the real game: levels 3, 8, 13 ... on their
// first play and the second win of a run ask, only the first of them in a
// run, and never again once five stars were given.
#include "core/DialogManager.h"
#include "engine/native/DesktopNativeLayer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "game/VorpaneGameScene.h"
#include "profile/PlayerMan.h"
#include "progression/GameMan.h"
#include "services/RateManager.h"
#include "services/VorpaneRateComponent.h"
#include "support/GameHarness.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

bool RatingShown() {
    engine::GameObject* top = DialogManager::Instance()->Top();
    return top && top->GetComponent<VorpaneRateComponent>();
}

void Press(GameHarness& game, const std::string& button) {
    auto* b = engine::EventSystem::FindButton(button);
    ASSERT_NE(b, nullptr) << button;
    b->Click();
    game.RunFrames(30);  // the close animation
}

// One thing a run does that may ask for a rating.
struct Step {
    std::string what;
    std::function<void(GameHarness&)> run;
};

// A level played with the furthest level at `furthest`.
Step Play(int level, int furthest) {
    return {"level " + std::to_string(level) + " (furthest " + std::to_string(furthest) + ")",
            [=](GameHarness& game) {
                PlayerMan::Instance()->ForceSetLevel(furthest);
                game.PlayLevel(level);
                game.RunFrames(10);
            }};
}

// The win dialog's ShowRate after `wins` won levels in the run, over a
// level that does not ask by itself.
Step WinDialogAfter(int wins) {
    return {"the win dialog after " + std::to_string(wins) + " wins", [=](GameHarness& game) {
                PlayerMan::Instance()->ForceSetLevel(10);
                game.PlayLevel(4);
                GameMan::Instance()->successCount = wins;
                GameMan::Instance()->ShowRate();
                game.RunFrames(10);
            }};
}

TEST(RatingRequest, AsksAtMostOncePerRun) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<bool> asks;  // after each step
    };
    const Case cases[] = {
        {"a first play of 3, then of 8", {Play(3, 3), Play(8, 8)}, {true, false}},
        {"3 replayed, then 8 on its first play", {Play(3, 5), Play(8, 8)}, {false, true}},
        {"first plays of levels that are not 3 mod 5", {Play(1, 1), Play(2, 2), Play(4, 4), Play(5, 5), Play(9, 9), Play(12, 12)},
         {false, false, false, false, false, false}},
        {"the same first play twice", {Play(13, 13), Play(13, 13)}, {true, false}},
        {"the second win, then a first play of 3", {WinDialogAfter(2), Play(3, 3)}, {true, false}},
        {"a first play of 8, then the second win", {Play(8, 8), WinDialogAfter(2)}, {true, false}},
        {"the first and third wins", {WinDialogAfter(1), WinDialogAfter(3)}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;  // a run of its own
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].run(game);
            EXPECT_EQ(RatingShown(), c.asks[i]) << c.steps[i].what;
            if (RatingShown()) Press(game, "btnClose");
            EXPECT_FALSE(PlayerMan::Instance()->GetPlayer().rated) << "closing does not rate";
        }
    }
}

// Five stars open the game's own page and are kept: no later run asks. A
// dialog closed without them asks again in the next run.
TEST(RatingRequest, FiveStarsAreKeptAndClosingAsksAgainNextRun) {
    struct Case {
        const char* button;
        bool rated;
    };
    for (const auto& c : {Case{"btn5Star", true}, Case{"btnClose", false}}) {
        SCOPED_TRACE(c.button);
        std::vector<std::string> opened;
        engine::DesktopNativeLayer::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
        TempDataFolder folder;
        {
            GameHarness run(GameHarness::InFolder{folder.dir().string()});
            Play(3, 3).run(run);
            ASSERT_TRUE(RatingShown());
            Press(run, c.button);
            EXPECT_FALSE(RatingShown());
        }
        EXPECT_EQ(opened, c.rated ? std::vector<std::string>{"appstream:io.github.vorpane.Vorpane"}
                                  : std::vector<std::string>{});
        GameHarness next(GameHarness::InFolder{folder.dir().string()});
        EXPECT_EQ(PlayerMan::Instance()->GetPlayer().rated, c.rated) << "the profile keeps it";
        WinDialogAfter(2).run(next);
        EXPECT_EQ(RatingShown(), !c.rated);
        engine::DesktopNativeLayer::SetUrlOpener(nullptr);
    }
}

// Wins played through the real scene: the win dialog of the second one asks.
TEST(RatingRequest, TheSecondWinOfARunAsksOverItsWinDialog) {
    GameHarness game;
    PlayerMan::Instance()->ForceSetLevel(20);  // replays: no level asks by itself
    for (int level : {4, 5, 6}) {
        SCOPED_TRACE("win " + std::to_string(level - 3));
        game.PlayLevel(level);
        ASSERT_NE(game.scene(), nullptr);
        for (const auto& line : game.scene()->config->lineHints)
            game.DrawLine({line.points[0].x, line.points[0].y}, {line.points[1].x, line.points[1].y});
        game.RunSeconds(3.5f);  // judgement, the win dialog, its ShowRate 0.5 s later
        ASSERT_EQ(game.scene()->gameStep, GameStep::Win);
        EXPECT_EQ(RatingShown(), level == 5);
        if (RatingShown()) Press(game, "btnClose");
    }
}

TEST(RatingRequest, TheStoresReviewPromptAlwaysAnswersTrue) {
    GameHarness game;
    game.PlayLevel(1);
    EXPECT_TRUE(RateManager::Instance()->LaunchAppReview());
    EXPECT_TRUE(RatingShown());
    EXPECT_TRUE(RateManager::Instance()->LaunchAppReview()) << "also when the dialog may not come again";
}

}  // namespace
