/*
 * Starts the game scene in many ways and checks what it sets up before a line is drawn: the number
 * of lines allowed, labels, tutorial hints, the skip button, the rating prompt and the camera
 * size. Levels come either from the normal list through PlayLevel, or from a hand-made config
 * passed to TryLevel, after which GameScene is loaded. Layouts that cannot be played must be
 * logged with a reason and leave the scene in its End step without a board. Search folders, the
 * log history and the managers are shared state, so they are set before the scene loads.
 */
#include "core/DialogManager.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "game/DottedLine.h"
#include "game/VorpaneGameScene.h"
#include "levelformat/LevelLayout.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "progression/LevelsMan.h"
#include "services/VorpaneRateComponent.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

class GameSceneStart : public ::testing::Test {
protected:
    // Members are built in declaration order, so the harness exists before ConfigMan is asked for.
    GameHarness game;
    ConfigMan* cm = ConfigMan::Instance();
};

TEST_F(GameSceneStart, LineCountIsTheNumberOfSolutionLinesAndAtLeastOne) {
    game.PlayLevel(8);
    int n = static_cast<int>(cm->GetLevelConfig(8, LevelListType::Normal, "a")->lineHints.size());
    EXPECT_EQ(game.scene()->targetSliceCount, n);
    EXPECT_EQ(game.LabelText("lblSliceCount"), "Left Lines: " + std::to_string(n));
    EXPECT_EQ(game.LabelText("lblLevel"), "Level 8");
    EXPECT_EQ(game.scene()->gameStep, GameStep::Draw);

    // Empties the hints in the config the scene itself will read, so playing level 2 now meets a
    // level without solution lines.
    cm->GetLevelConfig(2, LevelListType::Normal, "a")->lineHints.clear();
    game.PlayLevel(2);
    EXPECT_EQ(game.scene()->targetSliceCount, 1);
    EXPECT_EQ(game.LabelText("lblSliceCount"), "Left Lines: 1");
}

TEST_F(GameSceneStart, TutorialLevelsShowTheirHintAndTheHand) {
    // A level past the end of the list is replaced by the last one, so the list must reach 51 for
    // these numbers to mean themselves.
    game.EnsureLevels(51);
    // Levels 2 and 41 come after tutorial levels, so a hint or hand left over from the level
    // before would be noticed.
    for (int level : {1, 40, 51, 2, 41}) {
        game.PlayLevel(level);
        auto* s = game.scene();
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->config->id, level);
        bool tutorial = level == 1 || level == 40 || level == 51;
        EXPECT_EQ(s->handGuide->activeSelf(), tutorial) << level;
        EXPECT_EQ(!s->hintLine->positions.empty(), tutorial) << level;
    }
}

TEST_F(GameSceneStart, ALevelBeyondTheListPlaysTheLastLevel) {
    int last = cm->GetMaxLevel(LevelListType::Normal);
    game.PlayLevel(last + 5);
    EXPECT_EQ(game.scene()->config->id, last);
}

TEST_F(GameSceneStart, SkipButtonAfterThreeFailedAttempts) {
    for (int fails : {0, 2, 3}) {
        // Set before the level is played, because the button's state is checked straight after the
        // scene starts. Two failures still hide it; the third shows it.
        GameMan::Instance()->failCount = fails;
        game.PlayLevel(4);
        EXPECT_EQ(game.scene()->ndSkip->activeSelf(), fails > 2) << fails;
    }
}

TEST_F(GameSceneStart, RatingPromptOncePerRunOnAFirstPlay) {
    // The profile's level equals the level played, which is what makes this a first play.
    PlayerMan::Instance()->GetPlayer().level = 3;
    engine::Log::ClearHistory();
    game.PlayLevel(3);
    EXPECT_TRUE(GameMan::Instance()->showedRate);
    auto* top = DialogManager::Instance()->Top();
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top->GetComponent<VorpaneRateComponent>(), nullptr);
    game.PlayLevel(3);
    EXPECT_EQ(DialogManager::Instance()->Top(), nullptr) << "the scene change closed it and it does not come again";
}

TEST_F(GameSceneStart, TryModeShowsTheEditorBarAndKeepsWalls) {
    auto dirs = engine::Resources::SearchDirs();
    auto withFixtures = dirs;
    // The fixtures go in front, so their layout files are found before any others of the same
    // name. The folder list is global and is put back at the end.
    withFixtures.insert(withFixtures.begin(), GameHarness::SourceDir() + "/tests/fixtures");
    engine::Resources::SetSearchDirs(withFixtures);
    auto level = std::make_shared<LevelConfig>();
    level->id = 9001;
    level->lineHints.resize(2);
    for (auto& h : level->lineHints) h.points = {PointPos::Stored(0, 3), PointPos::Stored(0, -3)};
    GameMan::Instance()->TryLevel(level);
    game.LoadScene("GameScene");
    auto* s = game.scene();
    EXPECT_TRUE(s->ndEditor->activeSelf());
    EXPECT_FALSE(s->ndNormal->activeSelf());
    EXPECT_EQ(game.LabelText("lblEditorLevel"), "Level 9001");
    EXPECT_EQ(s->targetSliceCount, 2);
    EXPECT_FALSE(s->hintLine->positions.empty());  // try mode always shows the hint
    EXPECT_NE(s->ndGameView->Find("Wall"), nullptr);
    // Players are listed last child first.
    ASSERT_EQ(s->ndPlayers.size(), 3u);
    EXPECT_EQ(s->ndPlayers[0]->name, "Grass");
    // Typing into the line-count field sets the lines allowed.
    auto r = engine::UIRect::Of(*s->lineInputField->gameObject());
    // A centre is measured from the middle of the canvas, while input wants screen pixels. On a
    // 720 by 1280 screen with a scale of 1, a centre of (100, -200) becomes (460, 440).
    glm::vec2 screen = r.centre * engine::Canvas::Scale() +
                       glm::vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    engine::Input::Get().FeedDown(0, screen);
    engine::Input::Get().FeedUp(0, screen);
    // The press and release are only queued as input; the frames let the event system turn them
    // into a tap that focuses the field.
    game.RunFrames(2);
    ASSERT_EQ(engine::EventSystem::Focused(), s->lineInputField);
    // The field starts with the 2 from the level's two hints. Removing it and typing 3 leaves "3";
    // the x typed later makes "3x", which is no number and gives 0 lines.
    engine::EventSystem::Backspace();
    engine::EventSystem::TypeText("3");
    EXPECT_EQ(s->targetSliceCount, 3);
    // A line-count field that does not hold a number blocks drawing.
    engine::EventSystem::TypeText("x");
    EXPECT_EQ(s->targetSliceCount, 0);
    engine::EventSystem::Unfocus();
    engine::Resources::SetSearchDirs(dirs);
}

TEST_F(GameSceneStart, ABrokenLayoutIsReportedAndNothingIsPlayable) {
    auto dirs = engine::Resources::SearchDirs();
    auto withFixtures = dirs;
    withFixtures.insert(withFixtures.begin(), GameHarness::SourceDir() + "/tests/fixtures");
    engine::Resources::SetSearchDirs(withFixtures);
    auto level = std::make_shared<LevelConfig>();
    level->id = 9002;
    GameMan::Instance()->TryLevel(level);
    engine::Log::ClearHistory();
    game.LoadScene("GameScene");
    // The message carries the file, the path of the object inside it and the component's name, so
    // a level author can find the spot.
    EXPECT_TRUE(engine::Log::HasLineContaining("Level 9002.json/Level 9002/Ground: unknown component \"NoSuchThing\""));
    EXPECT_EQ(game.scene()->gameStep, GameStep::End);
    engine::Resources::SetSearchDirs(dirs);
}

// A layout that cannot be won is refused whole, with its reason: no board is built.
struct UnplayableCase {
    const char* name;
    // A JSON fragment that opens the components list and leaves the collider's object unclosed;
    // the test's own text supplies the closing brace and the remaining components.
    const char* piece;  // the ground piece's transform and collider
    const char* reason;
};
// Lets GoogleTest print the case's name instead of the raw bytes of the struct.
void PrintTo(const UnplayableCase& c, std::ostream* os) { *os << c.name; }

class UnplayableLayout : public ::testing::TestWithParam<UnplayableCase> {
protected:
    void SetUp() override {
        dirs = engine::Resources::SearchDirs();
        // The process id keeps test processes running side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("vorpane-unplayable-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Vorpane/Prefabs/Levels");
        auto with = dirs;
        with.insert(with.begin(), dir.string());
        engine::Resources::SetSearchDirs(with);
    }
    void TearDown() override {
        // The search list goes back first, so it never names a folder that has been deleted.
        engine::Resources::SetSearchDirs(dirs);
        std::filesystem::remove_all(dir);
    }
    GameHarness game;
    std::vector<std::string> dirs;
    std::filesystem::path dir;
};

TEST_P(UnplayableLayout, IsReportedAndNoBoardIsBuilt) {
    static int next = 9300;
    int id = ++next;  // a fresh file each time: layouts may be cached by path
    // The stream is a temporary that closes with this statement, so the file is complete when the
    // scene loads it.
    std::ofstream(dir / "Vorpane/Prefabs/Levels" / ("Level " + std::to_string(id) + ".json"))
        << R"({"name": "L", "components": [{"component": "LevelComponent"}], "children": [
              {"name": "Ground", "tag": "Ground", "children": [{"name": "Piece1", )"
        << GetParam().piece << R"(}, {"component": "GroundRenderer"}, {"component": "Sliceable2D"}]}]},
              {"name": "Wolf1", "tag": "Player", "layer": "Player", "position": [-1, 0],
               "components": [{"component": "Player", "type": 1}, {"component": "CircleCollider2D", "radius": 0.32}]},
              {"name": "Pig1", "tag": "Player", "layer": "Player", "position": [1, 0],
               "components": [{"component": "Player", "type": 2}, {"component": "CircleCollider2D", "radius": 0.32}]}]})";
    auto level = std::make_shared<LevelConfig>();
    level->id = id;
    level->lineHints.resize(1);
    level->lineHints[0].points = {PointPos::Stored(0, 3), PointPos::Stored(0, -3)};
    GameMan::Instance()->TryLevel(level);
    engine::Log::ClearHistory();
    game.LoadScene("GameScene");
    auto* s = game.scene();
    EXPECT_TRUE(engine::Log::HasLineContaining(GetParam().reason));
    EXPECT_FALSE(s->levelLoaded());
    EXPECT_EQ(s->gameStep, GameStep::End);
    EXPECT_EQ(s->ndGameView->Find("Ground"), nullptr);
    // The label that normally shows the lines left carries the message instead.
    EXPECT_EQ(game.LabelText("lblSliceCount"), "This level could not be loaded");
    // The level list's preview refuses it the same way.
    engine::Log::ClearHistory();
    EXPECT_EQ(LevelsMan::Instance()->CreateLevel(level, 0.28f, s->ndGameView, 0), nullptr);
    EXPECT_TRUE(engine::Log::HasLineContaining(GetParam().reason));
}

// Each case spoils one thing only. 1e38 still fits in a float, so it is read as a finite number
// and has to be caught by the limit on distance. In the last case the polygon itself is sound, but
// a scale of 0 brings its points together.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UnplayableLayout,
    ::testing::Values(
        UnplayableCase{"TwoPoints", R"("components": [{"component": "PolygonCollider2D", "points": [[-2, -2], [2, 2]])",
                       "ground piece 1 has fewer than three points"},
        UnplayableCase{"HugeCoordinates",
                       R"("components": [{"component": "PolygonCollider2D", "points": [[-2, -2], [1e38, -2], [2, 2], [-2, 2]])",
                       "beyond the board's reach"},
        UnplayableCase{"ScaleZero",
                       R"("scale": [0, 0], "components": [{"component": "PolygonCollider2D", "points": [[-2, -2], [2, -2], [2, 2], [-2, 2]])",
                       "Piece1: a scale of 0 collapses it"}),
    [](const auto& info) { return info.param.name; });

// The layout is built in memory here, so the check cannot depend on reading a file. A comparison
// with NaN is false, so a test that only rejects positions beyond a limit would let this pig
// through.
TEST_F(GameSceneStart, LevelDataThatIsNotANumberIsRefused) {
    auto board = std::make_shared<LevelLayout>();
    board->pieces = {{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}};
    board->actors = {{"Wolf1", PlayerType::Wolf, {-1, 0}}, {"Pig1", PlayerType::Pig, {std::nanf(""), 0}}};
    auto level = std::make_shared<LevelConfig>();
    level->id = 9400;
    level->layout = board;
    GameMan::Instance()->TryLevel(level);
    engine::Log::ClearHistory();
    game.LoadScene("GameScene");
    EXPECT_TRUE(engine::Log::HasLineContaining("level 9400 (data): Pig1 (pig) at (nan, 0.00) stands on no ground piece"));
    EXPECT_FALSE(game.scene()->levelLoaded());
    EXPECT_EQ(game.scene()->ndGameView->Find("Ground"), nullptr);
    // Sound data plays.
    board->actors[1].position.x = 1;
    game.LoadScene("GameScene");
    EXPECT_TRUE(game.scene()->levelLoaded());
    EXPECT_EQ(game.scene()->ndPlayers.size(), 2u);
}

struct CameraCase {
    int w, h;
    float size;
};
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }
class CameraSize : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraSize, FollowsTheScreenShape) {
    // The screen size is given when the harness is built, before the scene sets up its camera.
    GameHarness game(GetParam().w, GetParam().h);
    game.PlayLevel(1);
    EXPECT_NEAR(game.scene()->mCamera->orthographicSize, GetParam().size, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Phones, CameraSize,
                         ::testing::Values(CameraCase{720, 1280, 6.4f}, CameraCase{720, 1560, 7.8f},
                                           CameraCase{540, 960, 6.4f}, CameraCase{960, 1280, 5.8f}));

}  // namespace
