/*
 * Drives the level editor as a user would, by typing a level number, pressing buttons and tapping
 * cells, then reads the result from the editor, the level list in ConfigMan, the state in GameMan
 * and the posted request. Loading copies a level's hint lines into the editor; trying hands a
 * config to GameMan and changes to the game scene; saving appends to the list and posts it. Where
 * a press changes the scene, frames must run before the new scene is checked.
 */
#include "editor/EditorFixture.h"
#include "editor/MazeEditorScene.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "online/HttpManager.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"

#include <vector>

namespace {

using EditorLevels = EditorFixture;

LevelConfigPtr Shipped(int id) { return ConfigMan::Instance()->GetLevelConfig(id, LevelListType::Normal, "a"); }

TEST_F(EditorLevels, LoadingShowsTheLevelsHintLinesAsACopy) {
    TypeLevel("8");
    Press("btnLoad");
    EXPECT_EQ(editor()->currentLevelId, 8);
    EXPECT_EQ(game.LabelText("lblHint"), "Have Hint");
    ASSERT_EQ(editor()->lineHints.size(), Shipped(8)->lineHints.size());
    // Emptying the editor's first line would also empty the list's if the two shared their points,
    // so this step is what tells a copy from a shared object.
    editor()->lineHints[0].points.clear();
    EXPECT_FALSE(Shipped(8)->lineHints[0].points.empty());  // the list's own lines are untouched
}

TEST_F(EditorLevels, NextStepsOnAndStopsOnePastTheEnd) {
    // The count doubles as the highest id, which holds while ids run from 1 without gaps. With 600
    // levels, typing 600 steps to 601, while 630 stays at 630.
    const int last = static_cast<int>(ConfigMan::Instance()->levelConfigs.size());
    struct Case {
        std::string typed;
        std::string shown;
        int id;
        const char* hint;
    };
    for (const Case& c : std::vector<Case>{
             {"7", "8", 8, "Have Hint"},
             {std::to_string(last), std::to_string(last + 1), last + 1, "No Hint"},  // one past the end, cleared
             {std::to_string(last + 30), std::to_string(last + 30), last + 30, "No Hint"},  // no level: stays
         }) {
        // Puts something on the map first, so that the zero count below shows the button cleared
        // it, also in the case where the number stays.
        TapCell(3, 3);
        TypeLevel(c.typed);
        Press("btnNextLevel");
        EXPECT_EQ(editor()->levelInputField->text, c.shown) << c.typed;
        EXPECT_EQ(editor()->currentLevelId, c.id) << c.typed;
        EXPECT_EQ(game.LabelText("lblHint"), c.hint) << c.typed;
        EXPECT_EQ(Placed(), 0u) << c.typed;
    }
}

TEST_F(EditorLevels, ANumberThatDoesNotParseIsLoggedAndIgnored) {
    TypeLevel("8");
    Press("btnLoad");
    for (const char* typed : {"eight", "8x", "", "0", "-3"}) {
        // Without this, the line logged for an earlier input would satisfy the check for a later
        // one.
        engine::Log::ClearHistory();
        TypeLevel(typed);
        Press("btnLoad");
        EXPECT_EQ(editor()->currentLevelId, 8) << typed;
        EXPECT_EQ(game.LabelText("lblHint"), "Have Hint") << typed;
        // 0 and -3 are whole numbers that name no level: they leave level 8 loaded like the
        // others, but without the parse message.
        bool parses = std::string(typed) == "0" || std::string(typed) == "-3";
        EXPECT_EQ(engine::Log::HasLineContaining("is not a whole number"), !parses) << typed;
    }
}

TEST_F(EditorLevels, TryingALevelWithoutHintLinesHandsOnAnEmptyList) {
    TypeLevel("500");
    Press("btnLoad");
    Press("btnTry");
    game.RunFrames(2);
    auto* gm = GameMan::Instance();
    EXPECT_TRUE(gm->tryLevel);
    ASSERT_NE(gm->levelConfig, nullptr);
    EXPECT_EQ(gm->levelConfig->id, 500);
    EXPECT_TRUE(gm->levelConfig->lineHints.empty());
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "GameScene");
}

TEST_F(EditorLevels, SavingALevelWithoutHintLinesPostsItWithAnEmptyList) {
    std::vector<HttpManager::Request> posted;
    // Takes the place of the network: it records the request and reports success at once, so the
    // save has finished when Press returns.
    HttpManager::seam = [&](const HttpManager::Request& r, HttpManager::TextAction done) {
        posted.push_back(r);
        if (done) done(true, "{\"errno\":0,\"errmsg\":\"\"}");
    };
    const size_t before = ConfigMan::Instance()->levelConfigs.size();
    TypeLevel("500");
    Press("btnLoad");
    Press("btnSave");
    // The seam refers to the local vector, so it is removed before the first ASSERT, which could
    // leave the test early.
    HttpManager::seam = nullptr;
    ASSERT_EQ(ConfigMan::Instance()->levelConfigs.size(), before + 1);
    const LevelConfigPtr& added = ConfigMan::Instance()->levelConfigs.back();
    EXPECT_TRUE(added->lineHints.empty());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NE(posted[0].url.find("/save_supply_area"), std::string::npos);
    // The new level must be the last element of the posted array. For id 601 the text ends in
    // {"id":601,"lineHints":[]}], and whatever stands before that is left unchecked.
    const std::string tail = "{\"id\":" + std::to_string(added->id) + ",\"lineHints\":[]}]";
    const std::string& content = posted[0].form.at("content");
    EXPECT_EQ(content.substr(content.size() - tail.size()), tail);
    // Brings the list back to its former length. The reference named added points into the list
    // and must not be used after this.
    ConfigMan::Instance()->levelConfigs.pop_back();
}

TEST_F(EditorLevels, ComingBackFromATryReloadsTheTriedLevel) {
    TypeLevel("8");
    Press("btnLoad");
    TapCell(2, 2);
    Press("btnTry");
    game.RunFrames(2);
    game.LoadScene("EditorScene");
    game.RunSeconds(0.3f);
    EXPECT_EQ(editor()->currentLevelId, 8);
    EXPECT_EQ(editor()->lineHints.size(), Shipped(8)->lineHints.size());
    EXPECT_EQ(Placed(), 0u);  // placements live with the scene
}

TEST_F(EditorLevels, TheMazeEditorTriesTheTypedLevel) {
    game.LoadScene("MazeEditorScene");
    auto* maze = engine::SceneManager::Get().FindObjectOfType<MazeEditorScene>();
    ASSERT_NE(maze, nullptr);
    maze->levelInputField->text = "nine";
    Press("btnEditor");
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "MazeEditorScene");
    maze->levelInputField->text = "9";
    Press("btnEditor");
    game.RunFrames(2);
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "GameScene");
    EXPECT_TRUE(GameMan::Instance()->tryLevel);
    EXPECT_EQ(game.LabelText("lblEditorLevel"), "Level 9");
}

}  // namespace

namespace {

TEST_F(EditorLevels, ALevelPlayedFromTheListLeavesTryMode) {
    TypeLevel("8");
    Press("btnLoad");
    Press("btnTry");
    game.RunFrames(2);
    // Makes sure try mode was really on, since otherwise the check after PlayLevel would pass
    // without anything having been switched off.
    ASSERT_TRUE(GameMan::Instance()->tryLevel);
    game.PlayLevel(3);
    EXPECT_FALSE(GameMan::Instance()->tryLevel);
    EXPECT_EQ(game.LabelText("lblLevel"), "Level 3");
}

}  // namespace
