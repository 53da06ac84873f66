// Drawing, cutting and separation, played through the real game scene.
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "core/AudioPlayer.h"
#include "game/CutFeedback.h"
#include "game/VorpaneGameScene.h"
#include "progression/GameMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Plays small fixture layouts in place of shipped levels. The harness is a member, so it is built
// before SetUp changes the search directories and destroyed after TearDown has put them back.
class SlicingPlay : public ::testing::Test {
protected:
    void SetUp() override {
        // The search directories are shared by the whole process, so the old list is kept here and
        // restored in TearDown. Without that, later tests would also look among the fixtures.
        dirs = engine::Resources::SearchDirs();
        auto withFixtures = dirs;
        withFixtures.insert(withFixtures.begin(), GameHarness::SourceDir() + "/tests/fixtures");
        engine::Resources::SetSearchDirs(withFixtures);
    }
    void TearDown() override { engine::Resources::SetSearchDirs(dirs); }

    // Plays a fixture layout allowing `lines` lines.
    VorpaneGameScene* Play(int id, int lines) {
        // The number of hints is the number of lines the player may draw, so resize sets the
        // allowance: with 2, the label reads "Left Lines: 1" after one cut. The points are a short
        // stub at height 4.4, well above the ground, and these tests do not draw them.
        auto level = std::make_shared<LevelConfig>();
        level->id = id;
        level->lineHints.resize(lines);
        for (auto& h : level->lineHints) h.points = {PointPos::Stored(-3.4f, 4.4f), PointPos::Stored(-3.3f, 4.4f)};
        // The level must be handed over before the scene loads, because the scene picks it up as
        // it starts.
        GameMan::Instance()->TryLevel(level);
        game.LoadScene("GameScene");
        return game.scene();
    }
    // Gives the middle of a piece's bounding box, not its centre of mass, keyed by name. Two
    // pieces with the same name would share one entry, so a check on the map's size also checks
    // that the names differ.
    std::map<std::string, glm::vec2> Centres() {
        std::map<std::string, glm::vec2> out;
        for (auto* p : game.scene()->GroundPieces())
            out[p->name] = p->GetComponent<engine::PolygonCollider2D>()->WorldBounds().center();
        return out;
    }
    GameHarness game;
    std::vector<std::string> dirs;
};

TEST_F(SlicingPlay, ALineAcrossOnePieceSplitsItAndEveryPieceMovesAway) {
    auto* s = Play(9001, 2);
    auto* wolf = s->ndGameView->Find("Wolf");
    glm::vec3 wolfBefore = wolf->WorldPosition();
    auto before = Centres();
    game.DrawLine({-3.5f, 1.0f}, {-0.2f, 1.0f});
    // Separation takes 0.1 s, so the centres are read once the pieces have arrived.
    game.RunSeconds(0.1f);
    auto after = Centres();
    ASSERT_EQ(after.size(), 3u);
    ASSERT_TRUE(after.count("Left.1") && after.count("Left.2"));
    // The upper half goes up, the lower half (with the wolf) and the right piece go down.
    glm::vec2 up = after["Left.1"].y > after["Left.2"].y ? after["Left.1"] : after["Left.2"];
    // The halves are told apart by height, so the test does not depend on which one is named
    // Left.1.
    glm::vec2 down = after["Left.1"].y > after["Left.2"].y ? after["Left.2"] : after["Left.1"];
    // The left piece spans heights -2 to 2. Cut at 1, its halves are centred at 1.5 and -0.5, and
    // a shift of 0.15 away from the line takes them to 1.65 and -0.65.
    EXPECT_NEAR(up.y, 1.5f + 0.15f, 1e-3f);
    EXPECT_NEAR(down.y, -0.5f - 0.15f, 1e-3f);
    EXPECT_NEAR(after["Right"].y, before["Right"].y - 0.15f, 1e-3f);
    EXPECT_NEAR(after["Right"].x, before["Right"].x, 1e-4f);
    // An actor rides on its piece: the wolf stands on the lower half and drops by the same 0.15.
    EXPECT_NEAR(wolf->WorldPosition().y, wolfBefore.y - 0.15f, 1e-3f);
    EXPECT_EQ(game.LabelText("lblEditorLevel"), "Level 9001");
    EXPECT_EQ(s->currentSliceCount, 1);
    EXPECT_EQ(game.LabelText("lblSliceCount"), "Left Lines: 1");
    // Both halves keep the piece's texture placement.
    auto* half = s->ndGround->Find("Left.1");
    auto* original = half->GetComponent<engine::PolygonRenderer>();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->texture, "Vorpane/Textures/ground");
}

TEST_F(SlicingPlay, SeparationTakesATenthOfASecond) {
    auto* s = Play(9001, 1);
    auto* right = s->ndGround->Find("Right");
    float startY = right->WorldPosition().y;
    game.DrawLine({-3.5f, 1.0f}, {-0.2f, 1.0f});  // ends with the release frame
    game.RunFrames(2);  // 0.05 s after release: on the way
    float mid = right->WorldPosition().y;
    // Partway means clearly started, over 0.01 down, and not yet at the full 0.15. A jump straight
    // to the end would fail the next check.
    EXPECT_LT(mid, startY - 0.01f);
    EXPECT_GT(mid, startY - 0.15f + 1e-4f);
    game.RunFrames(3);  // 0.1 s after release: arrived
    EXPECT_NEAR(right->WorldPosition().y, startY - 0.15f, 1e-4f);
    // Half a second more must not move the piece further, which shows that the shift stops at 0.15
    // and is applied once.
    game.RunSeconds(0.5f);
    EXPECT_NEAR(right->WorldPosition().y, startY - 0.15f, 1e-4f);
}

TEST_F(SlicingPlay, ALineThroughAWolfIsRedCutsNothingAndDoesNotCount) {
    auto* s = Play(9001, 2);
    // The history is cleared first so that the ray cast line found below can come only from this
    // stroke.
    engine::Log::ClearHistory();
    game.DrawLine({-2.6f, -1.0f}, {-0.9f, 1.0f}, 0.1f);
    EXPECT_TRUE(engine::Log::HasLineContaining("ray cast:Player"));
    EXPECT_FALSE(s->canSlice);
    EXPECT_EQ(s->lineRenderer, nullptr);  // the line is gone after release
    EXPECT_EQ(s->currentSliceCount, 0);
    EXPECT_EQ(s->GroundPieces().size(), 2u);
    EXPECT_EQ(game.LabelText("lblSliceCount"), "Left Lines: 2");
}

// A counted cut leaves a flash that fades away; a refused line stays a moment,
// shaking and fading, instead of vanishing; each has its sound.
TEST_F(SlicingPlay, ACutFlashesAndARefusedLineShakesAndFadesWithItsSound) {
    auto* s = Play(9001, 2);
    auto* audio = AudioPlayer::Instance();
    game.DrawLine({-2.6f, -1.0f}, {-0.9f, 1.0f}, 0.1f);  // through the wolf
    // The shaking line is an object of its own under the line view. It outlives the scene's
    // lineRenderer, which is already null after a release.
    auto* refused = s->ndLineView->Find("RefusedLine");
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(audio->IsPlayingEffect("refuse"));
    glm::vec3 rest = refused->localPosition;
    game.RunFrames(3);
    EXPECT_NE(refused->localPosition, rest) << "it shakes";
    EXPECT_LT(refused->GetComponent<engine::LineRenderer>()->color.a, 1.f) << "it fades";
    // Three frames have already passed, so a full kRefuseSeconds more takes the line past its end.
    game.RunSeconds(CutFeedback::kRefuseSeconds);
    EXPECT_EQ(s->ndLineView->Find("RefusedLine"), nullptr);

    // The refused line did not use up the allowance, so this is the first counted cut of the two.
    game.DrawLine({-3.5f, 1.0f}, {-0.2f, 1.0f});
    ASSERT_EQ(s->currentSliceCount, 1);
    EXPECT_NE(s->ndLineView->Find("CutFlash"), nullptr);
    EXPECT_TRUE(audio->IsPlayingEffect("slice"));
    game.RunSeconds(CutFeedback::kFlashSeconds + 0.05f);
    EXPECT_EQ(s->ndLineView->Find("CutFlash"), nullptr);
}

TEST_F(SlicingPlay, TheDrawnLineIsBlackThenRedOverAnAnimal) {
    auto* s = Play(9001, 2);
    auto toScreen = [](glm::vec2 w) { return engine::Camera::main()->WorldToScreenPoint(w); };
    auto& in = engine::Input::Get();
    // Input is fed by hand instead of through DrawLine, because the colour has to be read while
    // the finger is still down.
    in.FeedDown(0, toScreen({-3.4f, 1.5f}));
    game.RunFrames(1);
    in.FeedMove(0, toScreen({-2.5f, 1.5f}));
    game.RunFrames(1);
    ASSERT_NE(s->lineRenderer, nullptr);
    EXPECT_TRUE(s->canSlice);
    EXPECT_EQ(s->lineRenderer->colorGradient.colorKeys.front().color, glm::vec3(0, 0, 0));
    auto* first = s->lineRenderer;
    in.FeedMove(0, toScreen({-1.75f, -0.5f}));  // now the segment crosses the wolf
    game.RunFrames(1);
    EXPECT_EQ(s->lineRenderer, first) << "one line renderer is reused for the whole touch";
    EXPECT_FALSE(s->canSlice);
    for (auto& k : s->lineRenderer->colorGradient.colorKeys) EXPECT_EQ(k.color, glm::vec3(1, 0, 0));
    // The renderer's colour multiplies the gradient, so it has to be plain white for the red keys
    // to show as pure red.
    EXPECT_EQ(s->lineRenderer->color, glm::vec4(1.f)) << "no tint may darken the red";
    EXPECT_EQ(s->lineRenderer->colorGradient.alphaKeys.size(), 2u);
    // Released while over the wolf, the red line must leave the count at 0.
    in.FeedUp(0, toScreen({-1.75f, -0.5f}));
    game.RunFrames(2);
    EXPECT_EQ(s->currentSliceCount, 0);
}

TEST_F(SlicingPlay, ATouchThatStartsOnAControlDrawsNothing) {
    auto* s = Play(9001, 2);
    auto* retry = s->ndEditor->Find("btnNext");
    ASSERT_NE(retry, nullptr);
    auto r = engine::UIRect::Of(*retry);
    // The control's centre is in canvas units measured from the middle of the screen. Scaling it
    // and adding half the screen size gives pixels, so a centre of (0, 0) would land mid-screen.
    glm::vec2 screen = r.centre * engine::Canvas::Scale() +
                       glm::vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    EXPECT_TRUE(engine::EventSystem::IsPointerOverControl(screen));
    // The same x at mid-height is off the controls, which rules out a hit test that says yes
    // everywhere.
    EXPECT_FALSE(engine::EventSystem::IsPointerOverControl({screen.x, engine::Screen::height() * 0.5f}));
    auto& in = engine::Input::Get();
    in.FeedDown(0, screen);
    game.RunFrames(1);
    // The choice is made at touch-down. Sliding off the button afterwards, as the move below does,
    // must not start a line.
    EXPECT_FALSE(s->hasTouch);
    in.FeedMove(0, screen + glm::vec2(-300.f, -500.f));
    game.RunFrames(1);
    EXPECT_EQ(s->lineRenderer, nullptr);
    // The input object is shared, so the touch is lifted to leave no finger down for the next
    // test.
    in.FeedUp(0, screen + glm::vec2(-300.f, -500.f));
    game.RunFrames(1);
}

TEST_F(SlicingPlay, ATapOrAMissCountsNothing) {
    auto* s = Play(9001, 2);
    game.Tap({-2.0f, 1.5f});
    EXPECT_EQ(s->currentSliceCount, 0);
    EXPECT_EQ(s->lineRenderer, nullptr);
    // A cut has to pass right through a piece. Both ends of this stroke lie inside the left one,
    // so it splits nothing; the next stroke, at height 3, passes over ground that ends at 2.
    game.DrawLine({-2.5f, 1.5f}, {-1.0f, 1.6f});  // starts and ends inside the piece
    game.DrawLine({-3.5f, 3.0f}, {3.5f, 3.0f});   // above the ground
    EXPECT_EQ(s->currentSliceCount, 0);
    EXPECT_EQ(s->GroundPieces().size(), 2u);
    // Strokes that cut nothing are not recorded as hints either.
    EXPECT_TRUE(s->lineHints.empty());
}

TEST_F(SlicingPlay, AfterTheLastLineTouchesAreRefusedAndJudgementComesOnceHalfASecondLater) {
    auto* s = Play(9001, 1);
    engine::Log::ClearHistory();
    game.DrawLine({-3.5f, 1.0f}, {-0.2f, 1.0f});
    EXPECT_EQ(s->currentSliceCount, 1);
    EXPECT_EQ(game.LabelText("lblSliceCount"), "Left Lines: 0");
    game.RunSeconds(0.2f);
    EXPECT_FALSE(engine::Log::HasLineContaining("CheckWin"));
    EXPECT_EQ(s->gameStep, GameStep::Draw);
    // Drawn before judgement, this stroke would run down through the right piece. The count
    // staying at 3, two left halves and the right piece, shows that it was turned away.
    game.DrawLine({1.0f, 2.5f}, {1.0f, -2.5f});  // refused at touch-down
    EXPECT_EQ(s->GroundPieces().size(), 3u);
    EXPECT_EQ(s->lineRenderer, nullptr);
    game.RunSeconds(0.2f);
    EXPECT_TRUE(engine::Log::HasLineContaining("CheckWin"));
    // Which result it is does not matter here, only that the scene has left the drawing step.
    EXPECT_TRUE(s->gameStep == GameStep::Win || s->gameStep == GameStep::End);
    // With the history cleared again, a second judgement within the next second would show up.
    engine::Log::ClearHistory();
    game.RunSeconds(1.0f);
    EXPECT_FALSE(engine::Log::HasLineContaining("CheckWin"));
}

TEST_F(SlicingPlay, RecordedLinesKeepTwoDecimalsAndTheLastLineStaysExact) {
    auto* s = Play(9003, 2);
    // 0.125 and -0.375 are exact in binary, so both are true ties at two decimals. They round to
    // the even digit: 0.125 to 0.12 and -0.375 to -0.38.
    game.DrawLine({0.125f, 1.0f}, {2.0f, -0.375f});
    ASSERT_EQ(s->lineHints.size(), 1u);
    const auto& h = s->lineHints[0];
    EXPECT_EQ(h.id, 1);
    EXPECT_FLOAT_EQ(h.points[0].x, 0.12f);
    EXPECT_FLOAT_EQ(h.points[0].y, 1.0f);
    EXPECT_FLOAT_EQ(h.points[1].x, 2.0f);
    EXPECT_FLOAT_EQ(h.points[1].y, -0.38f);
    const auto& last = GameMan::Instance()->lastDrawConfig;
    EXPECT_TRUE(last.ok);
    EXPECT_EQ(last.levelId, 9003);
    // The last line keeps the unrounded 0.125 and -0.375, unlike the recorded hint.
    EXPECT_FLOAT_EQ(last.start.x, 0.125f);
    EXPECT_FLOAT_EQ(last.end.y, -0.375f);
}

TEST_F(SlicingPlay, APieceCentredOnTheLineExtensionMovesToTheRightOfItsDirection) {
    auto* s = Play(9003, 2);
    auto* pig = s->ndGameView->Find("Pig");
    glm::vec3 pigBefore = pig->WorldPosition();
    // The line runs along height 0 and stops at 2.2, short of the piece Far centred at 2.9. That
    // centre lies exactly on the line's extension, so neither side claims it and the tie goes to
    // the right.
    game.DrawLine({-0.2f, 0.0f}, {2.2f, 0.0f});
    game.RunSeconds(0.15f);
    auto c = Centres();
    ASSERT_EQ(c.size(), 3u);
    // The push is at right angles to the line, so x stays at 2.9 while y goes from 0 to -0.15.
    EXPECT_NEAR(c["Far"].x, 2.9f, 1e-4f);
    EXPECT_NEAR(c["Far"].y, -0.15f, 1e-4f);  // right of a line going +x is down
    // The lower half carries the pig with it.
    EXPECT_NEAR(pig->WorldPosition().y, pigBefore.y - 0.15f, 1e-4f);
    EXPECT_EQ(s->GetGroundPlayers(s->ndGround->Find("Far")).size(), 0u);
}

}  // namespace
