// The verdict, played through the real game scene on generated two-piece boards.
#include "core/DialogManager.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "game/Player.h"
#include "game/VorpaneGameScene.h"
#include "levelformat/LevelLayout.h"
#include "progression/GameMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

struct Actor {
    char kind;  // 'W', 'P', 'G'
    float x, y;
};

struct JudgeCase {
    std::string name;
    std::vector<Actor> actors;  // Left piece x in -3..-0.5, Right piece x in 0.5..3
    bool win;
};
void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

class Judgement : public ::testing::TestWithParam<JudgeCase> {
protected:
    // Plays a board with one line allowed and cuts a strip off the top of the left piece.
    VorpaneGameScene* PlayAndCut(const std::vector<Actor>& actors) {
        auto board = std::make_shared<LevelLayout>();
        board->pieces = {{{-3, -2}, {-0.5f, -2}, {-0.5f, 2}, {-3, 2}}, {{0.5f, -2}, {3, -2}, {3, 2}, {0.5f, 2}}};
        board->pieceNames = {"Left", "Right"};
        int n = 0;
        for (auto& a : actors) {
            PlayerType type = a.kind == 'W' ? PlayerType::Wolf : a.kind == 'P' ? PlayerType::Pig : PlayerType::Grass;
            board->actors.push_back({a.kind + std::to_string(n++), type, {a.x, a.y}, type == PlayerType::Grass ? 0.22f : 0.32f});
        }
        auto level = std::make_shared<LevelConfig>();
        level->id = 9200;
        level->layout = board;
        level->lineHints.resize(1);
        level->lineHints[0].points = {PointPos::Stored(-3.5f, 1.8f), PointPos::Stored(-0.2f, 1.8f)};
        GameMan::Instance()->TryLevel(level);
        game.LoadScene("GameScene");
        game.DrawLine({-3.5f, 1.8f}, {-0.2f, 1.8f});
        return game.scene();
    }
    GameHarness game;
};

TEST_P(Judgement, EachPieceIsJudgedByTheLevelComposition) {
    const auto& c = GetParam();
    auto* s = PlayAndCut(c.actors);
    ASSERT_EQ(s->currentSliceCount, 1);
    game.RunSeconds(0.2f);  // the slide is over; the verdict comes at 0.5 s
    EXPECT_EQ(s->FailingPieces().empty(), c.win);
    engine::Log::ClearHistory();
    game.RunSeconds(0.35f);
    EXPECT_EQ(s->gameStep, c.win ? GameStep::Win : GameStep::End);
    EXPECT_TRUE(engine::Log::HasLineContaining(c.win ? "CheckWin:win" : "CheckWin:fail"));
}

INSTANTIATE_TEST_SUITE_P(
    Compositions, Judgement,
    ::testing::Values(
        JudgeCase{"WolvesOnlyTogetherFight", {{'W', -2, 0}, {'W', -1.2f, -1}}, false},
        JudgeCase{"WolvesOnlyApartWin", {{'W', -2, 0}, {'W', 2, 0}}, true},
        JudgeCase{"PigsOnlyTogetherFight", {{'P', 1.2f, 0}, {'P', 2.2f, -1}}, false},
        JudgeCase{"PigsOnlyApartWin", {{'P', -2, 0}, {'P', 2, 0}}, true},
        JudgeCase{"WolfAndPigTogetherLose", {{'W', -2, 0}, {'P', -1.2f, -1}}, false},
        JudgeCase{"PigsTogetherAndWolvesTogetherWin", {{'P', -2, 0}, {'P', -1.2f, -1}, {'W', 1.2f, 0}, {'W', 2.2f, -1}}, true},
        JudgeCase{"PigWithoutGrassStarves", {{'P', -2, 0}, {'G', 2, 0}}, false},
        JudgeCase{"PigWithGrassAndGrassAloneWin", {{'P', -2, 0}, {'G', -1.2f, -1}, {'G', 2, 0}}, true},
        JudgeCase{"AllThreeOnOnePieceLose", {{'W', -2, 0}, {'P', -1.2f, -1}, {'G', -2, -1.2f}}, false},
        JudgeCase{"PigAndGrassAwayFromTheWolfWin", {{'P', -2, 0}, {'G', -1.2f, -1}, {'W', 2, 0}}, true},
        JudgeCase{"WolfAloneWithGrassPasses", {{'W', -2, 0}, {'G', -1.2f, -1}, {'P', 2, 0}, {'G', 1.2f, -1}}, true},
        JudgeCase{"PigAloneBesideAWolfLevelStarves", {{'W', -2, 0}, {'G', -1.2f, -1}, {'P', 2, 0}}, false},
        JudgeCase{"WolvesAndGrassAlwaysWin", {{'W', -2, 0}, {'G', -1.2f, -1}, {'W', -2, -1.2f}}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(Judgement, ALossRestartsTheLevelAfterTwoPointThreeSecondsWithoutADialog) {
    auto* s = PlayAndCut({{'W', -2, 0}, {'P', -1.2f, -1}});
    int fails = GameMan::Instance()->failCount;
    game.RunSeconds(0.55f);
    EXPECT_EQ(GameMan::Instance()->failCount, fails + 1);
    // The wolf runs onto the pig in half a second, then the smoke shows.
    game.RunSeconds(0.5f);
    EXPECT_NE(s->ndGameView->Find("Smoke"), nullptr);
    game.RunSeconds(1.1f);  // 2.15 s after the line
    EXPECT_EQ(game.scene()->currentSliceCount, 1);
    game.RunSeconds(0.2f);  // 2.35 s: a fresh attempt at the same level
    EXPECT_EQ(game.scene()->currentSliceCount, 0);
    EXPECT_EQ(game.scene()->gameStep, GameStep::Draw);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

TEST_F(Judgement, AWinIsJudgedOnceAndItsDialogComesTwoSecondsAfterTheLine) {
    auto* s = PlayAndCut({{'W', -2, 0}, {'P', 2, 0}});
    int judged = 0;
    engine::Log::ClearHistory();
    game.RunSeconds(1.9f);
    judged += engine::Log::HasLineContaining("CheckWin:win");
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    game.RunSeconds(0.15f);
    EXPECT_TRUE(DialogManager::Instance()->HasDialog());
    EXPECT_EQ(s->gameStep, GameStep::Win);
    engine::Log::ClearHistory();
    game.RunSeconds(1.0f);
    EXPECT_EQ(judged, 1);
    EXPECT_FALSE(engine::Log::HasLineContaining("CheckWin"));
    s->OnFail();  // a verdict is given once
    EXPECT_EQ(s->gameStep, GameStep::Win);
}

// What the player sees of a loss: the losing piece marked, a starving pig
// shivering pale, and the verdict above the board instead of over it.
TEST_F(Judgement, ALossMarksTheLosingPieceAndTheStarvedPigAndTheVerdictHidesNothing) {
    auto* s = PlayAndCut({{'P', -2, 0}, {'G', 2, 0}});
    auto pieces = s->GroundPieces();
    game.RunSeconds(1.6f);  // judged at 0.5 s, the marks settle within a second
    int marked = 0;
    for (auto* piece : pieces) {
        auto* look = piece->GetComponent<engine::PolygonRenderer>();
        ASSERT_NE(look, nullptr);
        bool failing = !s->GetGroundPlayers(piece).empty() &&
                       s->GetGroundPlayers(piece).front()->GetComponent<Player>()->type == PlayerType::Pig;
        EXPECT_EQ(look->tint, failing ? VorpaneGameScene::kFailedPieceTint : glm::vec4(1.f)) << piece->name;
        marked += failing;
    }
    EXPECT_EQ(marked, 1);
    auto* pig = s->GetPlayersByType(s->ndPlayers, PlayerType::Pig).front();
    auto looks = pig->GetComponentsInChildren<engine::SpriteRenderer>();
    ASSERT_FALSE(looks.empty());
    EXPECT_EQ(looks.front()->color, Player::kStarvedColor);

    // The banner lies wholly above the board's highest point.
    ASSERT_TRUE(s->ndFail->activeSelf());
    auto banner = engine::UIRect::Of(*s->ndFail);
    float boardTop = -1e9f;
    for (auto* piece : s->GroundPieces())
        boardTop = std::max(boardTop, piece->GetComponent<engine::PolygonRenderer>()->bounds().max.y);
    glm::vec2 top = engine::Camera::main()->WorldToScreenPoint({0.f, boardTop});
    EXPECT_GT(banner.centre.y - banner.size.y * 0.5f, engine::Canvas::FromScreen(top).y);
}

}  // namespace
