// Every shipped level, played with its own solution lines, must be won; and
// its layout must be sound.
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "game/VorpaneGameScene.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

// The two points of a stored hint are fed in as one real stroke, so this covers touch handling,
// cutting, separation and judgement together rather than a stored result.
TEST(LevelSolutions, EveryLevelIsWonByItsSolutionLines) {
    GameHarness game;
    GameMan::Instance()->showedRate = true;  // no rating dialog over a first play
    auto levels = ConfigMan::Instance()->levelConfigs;
    ASSERT_GE(levels.size(), 10u);
    for (const auto& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level->id));
        PlayerMan::Instance()->GetPlayer().level = level->id;
        game.PlayLevel(level->id);
        auto* s = game.scene();
        ASSERT_TRUE(s->levelLoaded());
        ASSERT_EQ(s->config->id, level->id);
        ASSERT_GE(level->lineHints.size(), 1u);
        // Counting from 1 lets the slice count be compared straight after a stroke. A refused or
        // missing line then fails under its own number, not just as a lost level at the end.
        int line = 0;
        for (const auto& h : level->lineHints) {
            ++line;
            game.DrawLine({h.points[0].x, h.points[0].y}, {h.points[1].x, h.points[1].y});
            EXPECT_EQ(s->currentSliceCount, line) << "solution line " << line << " did not count";
            // Pieces need a tenth of a second to move apart. Waiting 0.15 s means the next line
            // meets them at rest, where the solution expects them.
            game.RunSeconds(0.15f);
        }
        // Judgement follows the last line by about half a second, so reading the step sooner would
        // still find the drawing step.
        game.RunSeconds(0.5f);
        EXPECT_EQ(s->gameStep, GameStep::Win);
    }
}

TEST(LevelSolutions, LayoutsStayOnTheBoardAndUseWorldArt) {
    GameHarness game;
    for (const auto& level : ConfigMan::Instance()->levelConfigs) {
        SCOPED_TRACE("level " + std::to_string(level->id));
        game.PlayLevel(level->id);
        auto* s = game.scene();
        ASSERT_TRUE(s->levelLoaded());
        for (auto* piece : s->GroundPieces()) {
            auto b = piece->GetComponent<engine::PolygonCollider2D>()->WorldBounds();
            EXPECT_GE(b.min.x, -3.35f);
            EXPECT_LE(b.max.x, 3.35f);
            EXPECT_GE(b.min.y, -4.05f);
            EXPECT_LE(b.max.y, 4.05f);
        }
        // The sum over pieces is compared with the number of actors: an actor on no piece makes it
        // too small, one counted on two pieces makes it too large.
        int onGround = 0;
        for (auto* piece : s->GroundPieces()) onGround += static_cast<int>(s->GetGroundPlayers(piece).size());
        EXPECT_EQ(onGround, static_cast<int>(s->ndPlayers.size())) << "every actor stands on one piece";
        s->ndGameView->ForEachDescendant([](engine::GameObject& g) {
            if (auto* r = g.GetComponent<engine::SpriteRenderer>()) {
                EXPECT_EQ(r->atlas, "SquareUI") << g.name;
            }
        });
    }
}

}  // namespace
