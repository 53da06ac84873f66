#include "core/DialogManager.h"
#include "editor/EditorFixture.h"
#include "editor/EditorLayoutMode.h"
#include "editor/EditorTexts.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Keyboard.h"
#include "engine/scene/Scene.h"
#include "levelformat/ChallengeContent.h"
#include "levelformat/LevelFormat.h"
#include "online/LevelMan.h"
#include "online/HttpManager.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"

#include <map>
#include <vector>

namespace {

// The editor in layout mode, its saves answered here instead of by a server.
class EditorLayout : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Press("btnModeLayout");
        layout = editor()->layoutMode;
        ASSERT_NE(layout, nullptr);
        // Taken before a test can save; the next free id is worked out from it, and TearDown cuts
        // the list back to it.
        levelsBefore = ConfigMan::Instance()->levelConfigs.size();
        // The seam is static and the function holds this fixture, so it must be removed before the
        // fixture goes.
        HttpManager::seam = [this](const HttpManager::Request& r, HttpManager::TextAction done) {
            posted.push_back(r);
            // The key is the last part of the address with its slash, such as "/save_layout".
            std::string path = r.url.substr(r.url.rfind('/'));
            auto it = answers.find(path);
            bool ok = it == answers.end() || it->second.first;
            // A path without an answer succeeds with errno 0, so a test lists just the answers
            // that differ.
            std::string text = it == answers.end() ? "{\"errno\":0,\"errmsg\":\"\"}" : it->second.second;
            if (done) done(ok, text);
        };
    }
    void TearDown() override {
        HttpManager::seam = nullptr;
        // The list belongs to a singleton, and a level left in it would shift the ids that later
        // tests expect.
        ConfigMan::Instance()->levelConfigs.resize(levelsBefore);
    }
    // The new level of the session: one rectangle, a wolf and a pig, one line between them.
    void DrawSmallLevel() {
        Press("btnNew");
        Press("toolPiece");
        // The corners run anticlockwise from the lower left and make ground 4 wide and 3 high;
        // other tests use these coordinates for the edges and the corner order.
        for (glm::vec2 p : {glm::vec2(-2.f, -1.5f), glm::vec2(2.f, -1.5f), glm::vec2(2.f, 1.5f), glm::vec2(-2.f, 1.5f)})
            game.Tap(p);
        game.Tap({-2.f, -1.5f});  // the first corner again closes it
        Press("toolWolf");
        game.Tap({-1.f, 0.f});
        Press("toolPig");
        game.Tap({1.f, 0.f});
        LineHint line;
        line.id = 1;
        // The line runs down x = 0 between the wolf at -1 and the pig at 1, and passes the
        // ground's edges at y = 1.5 and -1.5 on both sides.
        line.points = {PointPos::Stored(0.f, 3.f), PointPos::Stored(0.f, -3.f)};
        editor()->lineHints = {line};
    }
    std::string Status() const { return layout->lblLayoutStatus->text; }

    EditorLayoutMode* layout = nullptr;
    size_t levelsBefore = 0;
    std::vector<HttpManager::Request> posted;
    std::map<std::string, std::pair<bool, std::string>> answers;  // by path
};

TEST_F(EditorLayout, ASavedLayoutReadsBackAsDrawn) {
    DrawSmallLevel();
    ASSERT_EQ(layout->draft().layout().pieces.size(), 1u);
    ASSERT_EQ(layout->draft().layout().actors.size(), 2u);
    Press("btnSave");
    ASSERT_EQ(posted.size(), 2u);
    // The layout first, then the list that names it.
    EXPECT_NE(posted[0].url.find("/save_layout"), std::string::npos);
    EXPECT_NE(posted[1].url.find("/save_supply_area"), std::string::npos);
    // Ids count from 1, so the new level takes the old count plus one.
    const int id = static_cast<int>(levelsBefore) + 1;
    EXPECT_EQ(posted[0].form.at("id"), std::to_string(id));
    // The posted text goes through the level loader, so this covers both writing and reading.
    LevelLayout back = LevelFormat::Load(posted[0].form.at("content"), "the posted layout");
    EXPECT_EQ(back, layout->draft().layout());
    // The level plays in this run: it is in the list with its board.
    LevelConfigPtr saved = ConfigMan::Instance()->GetLevelConfig(id, LevelListType::Normal, "a");
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(saved->layout, nullptr);
    EXPECT_EQ(*saved->layout, back);
    EXPECT_EQ(saved->lineHints.size(), 1u);
    EXPECT_EQ(editor()->currentLevelId, id);
    // The dialog needs frames to come up before its label can be read.
    game.RunFrames(2);
    EXPECT_EQ(game.LabelText("lbInfo"), "save success");
}

TEST_F(EditorLayout, ARefusedLayoutShowsTheServersReasonAndSavesNoList) {
    DrawSmallLevel();
    // The request itself fails here, yet its body is still read: the errmsg part is what the
    // dialog shows after "save failed:".
    answers["/save_layout"] = {false, "{\"errno\":2,\"errmsg\":\"layout: ground piece 1 runs clockwise\"}"};
    Press("btnSave");
    game.RunFrames(2);
    // The list of levels must not be sent after a refused layout, or it would name a level that
    // was not stored.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(game.LabelText("lbInfo"), "save failed:layout: ground piece 1 runs clockwise");
    EXPECT_EQ(ConfigMan::Instance()->levelConfigs.size(), levelsBefore);
}

TEST_F(EditorLayout, NothingIsSavedOrTriedUntilTheBoardIsPlayable) {
    // A new board has no ground, which is the reason the status line gives for both buttons.
    Press("btnNew");
    Press("btnSave");
    Press("btnTry");
    game.RunFrames(2);
    EXPECT_TRUE(posted.empty());
    // Trying a board would have changed to the game scene.
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "EditorScene");
    EXPECT_EQ(Status(), engine::Localization::Format(EditorTexts::kNotPlayableKey, {"the layout has no ground"}));
}

TEST_F(EditorLayout, ACrossingPieceAndAnActorOffTheGroundAreRefusedWithAMessage) {
    Press("btnNew");
    Press("toolPiece");
    // These corners make a bow tie: the sides from (-2,-1) to (2,1) and from (2,-1) to (-2,1)
    // cross at the origin. The refusal comes when the first corner is tapped again.
    for (glm::vec2 p : {glm::vec2(-2.f, -1.f), glm::vec2(2.f, 1.f), glm::vec2(2.f, -1.f), glm::vec2(-2.f, 1.f)}) game.Tap(p);
    game.Tap({-2.f, -1.f});
    EXPECT_TRUE(layout->draft().layout().pieces.empty());
    EXPECT_EQ(Status(), engine::Localization::Get(LayoutDraft::kCrossingKey));
    Press("toolWolf");
    // With the piece refused there is no ground at the origin for the wolf to stand on.
    game.Tap({0.f, 0.f});
    EXPECT_TRUE(layout->draft().layout().actors.empty());
    EXPECT_EQ(Status(), engine::Localization::Get(LayoutDraft::kOffGroundKey));
}

TEST_F(EditorLayout, CornersAndActorsAreDraggedDeletedAndUndoneFromTheKeyboard) {
    DrawSmallLevel();
    Press("toolMove");
    game.DrawLine({2.f, 1.5f}, {2.5f, 2.f}, 0.2f);  // a corner dragged out
    // Index 2 is the third corner tapped; dragging moves it without changing the order.
    EXPECT_EQ(layout->draft().layout().pieces[0][2], glm::vec2(2.5f, 2.f));
    // The ground's left edge is at x = -2, so -4 is off it and the wolf goes back to where it was.
    game.DrawLine({-1.f, 0.f}, {-4.f, 0.f}, 0.2f);  // the wolf dragged off the ground stays
    EXPECT_EQ(layout->draft().layout().actors[0].position, glm::vec2(-1.f, 0.f));
    EXPECT_EQ(Status(), engine::Localization::Get(LayoutDraft::kOffGroundKey));
    // The tap selects the pig, and Delete then acts on the selection.
    game.Tap({1.f, 0.f});  // the pig selected
    engine::Keyboard::Get().FeedPress(engine::Key::Delete);
    game.RunFrames(1);
    ASSERT_EQ(layout->draft().layout().actors.size(), 1u);
    EXPECT_EQ(layout->draft().layout().actors[0].type, PlayerType::Wolf);
    engine::Keyboard::Get().FeedPress(engine::Key::Undo);
    game.RunFrames(1);
    EXPECT_EQ(layout->draft().layout().actors.size(), 2u);
    // Escape leaves a piece half drawn, then the tool.
    Press("toolPiece");
    game.Tap({-3.f, 3.f});
    game.Tap({-2.f, 3.f});
    // Two corners are waiting and the piece is not closed, so the first Escape drops them but
    // keeps the tool. With nothing pending, the second one returns to Move.
    EXPECT_EQ(layout->pendingPiece().size(), 2u);
    engine::Keyboard::Get().FeedPress(engine::Key::Escape);
    game.RunFrames(1);
    EXPECT_TRUE(layout->pendingPiece().empty());
    EXPECT_EQ(layout->tool(), EditorLayoutMode::Tool::Piece);
    engine::Keyboard::Get().FeedPress(engine::Key::Escape);
    game.RunFrames(1);
    EXPECT_EQ(layout->tool(), EditorLayoutMode::Tool::Move);
}

TEST_F(EditorLayout, CheckListsTheFailuresByName) {
    struct Case {
        const char* name;
        bool withLine;
        glm::vec2 pig;
        const char* failure;  // "" for a level that passes
    };
    // The first row takes the line away and the second leaves the board as drawn. In the third the
    // pig stands 0.1 from the line at x = 0: still on the ground, so the move is allowed and the
    // check has to find the problem.
    for (const Case& c : std::vector<Case>{
             {"NoLines", false, {1.f, 0.f}, "the level has no solution lines"},
             {"Solvable", true, {1.f, 0.f}, ""},
             // The pig beside the line: the line touches it.
             {"LineOnThePig", true, {0.1f, 0.f}, "line 1"},
         }) {
        SCOPED_TRACE(c.name);
        DrawSmallLevel();
        std::string refusal;
        // Actor 1 is the pig, because DrawSmallLevel places the wolf first.
        ASSERT_TRUE(layout->draft().MoveActor(1, c.pig, refusal));
        if (!c.withLine) editor()->lineHints.clear();
        Press("btnCheck");
        // Must stop the test on failure, since the report is dereferenced next.
        ASSERT_TRUE(layout->lastReport());
        const LevelReport& report = *layout->lastReport();
        std::string all;
        for (const auto& f : report.failures) all += f + "; ";
        if (std::string(c.failure).empty()) EXPECT_TRUE(report.ok()) << all;
        else EXPECT_NE(all.find(c.failure), std::string::npos) << all;
        std::string shown = game.LabelText("lblCheckResult");
        // A failure in the report must also be readable in the result window, after "FAILED: ".
        for (const auto& f : report.failures) EXPECT_NE(shown.find("FAILED: " + f), std::string::npos) << shown;
        Press("btnCheckClose");
    }
}

TEST_F(EditorLayout, ATriedBoardComesBackWithTheLinesItsTrySaved) {
    DrawSmallLevel();
    // With the lines cleared, the one found at the end must come from the try.
    editor()->lineHints.clear();
    Press("btnTry");
    game.RunFrames(3);
    ASSERT_EQ(engine::SceneManager::Get().CurrentSceneName(), "GameScene");
    game.RunSeconds(0.5f);
    // The same cut as the line in DrawSmallLevel, now drawn by hand in the game scene.
    game.DrawLine({0.f, 3.f}, {0.f, -3.f});
    game.RunSeconds(2.5f);
    ASSERT_EQ(game.LabelText("lbInfo"), "You win") << game.LabelText("lblSliceCount");
    Press("btnOk");
    game.RunSeconds(0.5f);
    // Saves the winning line from the game scene; the button after it closes the message, and Back
    // returns to the editor.
    Press("btnSave");
    Press("btnOk");
    game.RunSeconds(0.3f);
    Press("btnBack");
    game.RunSeconds(0.5f);
    ASSERT_EQ(engine::SceneManager::Get().CurrentSceneName(), "EditorScene");
    EXPECT_EQ(editor()->mode, EditorScene::Mode::Layout);
    EXPECT_EQ(editor()->lineHints.size(), 1u);
    // The editor is asked again, because its scene was loaded anew and the pointer taken in SetUp
    // belongs to the first one.
    ASSERT_NE(editor()->layoutMode, nullptr);
    EXPECT_EQ(editor()->layoutMode->draft().layout().actors.size(), 2u);
}

TEST_F(EditorLayout, APlayersLevelSentToBeEditedOpensWithItsBoardAndLinesUntilHome) {
    // Packs the board of level 8 and two lines into the text form in which a player's level is
    // kept.
    ChallengeLevel level;
    level.layout = LevelFormat::Load(LevelFormat::ReadLayoutText(8), "level 8");
    level.lines = {{{-3.f, 0.5f}, {3.f, -0.5f}}, {{0.2f, 4.f}, {-0.2f, -4.f}}};
    ServerLevelConfig mine;
    mine._id = 77;
    mine.content = ChallengeContent::Write(level);
    // The level must be handed over before the scene loads, since the editor decides while opening
    // what to show.
    LevelMan::Instance()->EditLevel(mine);
    game.LoadScene("EditorScene");
    game.RunSeconds(0.3f);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->mode, EditorScene::Mode::Layout);
    EXPECT_EQ(editor()->currentLevelId, 77);
    ASSERT_EQ(editor()->lineHints.size(), 2u);
    // The second line's first x comes back as the same float after being written and read.
    EXPECT_EQ(editor()->lineHints[1].points[0].x, 0.2f);
    EXPECT_EQ(editor()->layoutMode->draft().layout(), level.layout);
    ASSERT_TRUE(LevelMan::Instance()->editServerConfig) << "an upload replaces this level";
    Press("btnHome");
    // Without this, a later upload would still replace the player's level.
    EXPECT_FALSE(LevelMan::Instance()->editServerConfig) << "leaving the editor ends the edit";
    EXPECT_FALSE(LevelMan::Instance()->IsTryLevel());

    // Content that is no board is told, never opened.
    mine.content = R"({"width":0,"height":0,"bricks":[],"hints":[]})";
    // A board of zero width and height is told by a dialog after the scene opens.
    LevelMan::Instance()->EditLevel(mine);
    game.LoadScene("EditorScene");
    game.RunSeconds(0.3f);
    EXPECT_TRUE(DialogManager::Instance()->HasDialog());
    // Home is not pressed this time, so the edit is ended by hand and does not stay with the
    // singleton.
    LevelMan::Instance()->EndEditLevel();
}

}  // namespace
