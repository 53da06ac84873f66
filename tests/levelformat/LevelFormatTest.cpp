// The level format: shipped layouts read back unchanged, and text or data
// that is not a playable board is refused with the reason.
#include "levelformat/LevelFormat.h"
#include "progression/ConfigMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One piece, a wolf and a pig: the smallest playable layout. `piece`, `wolf`
// and `extra` are spliced in so a case spoils one thing.
const std::string kSquare = R"("points": [[-2, -2], [2, -2], [2, 2], [-2, 2]])";
// The spliced strings are raw JSON members. `piece` follows the collider's comma and needs none of
// its own, while `extra` lands after the pig and has to begin with a comma. The wolf's type is
// given as a number and the pig's by name, so both spellings are read.
std::string Layout(const std::string& piece = kSquare,
                   const std::string& wolf = R"("position": [-1, 0])", const std::string& extra = "") {
    return R"({"name": "Level 01", "components": [{"component": "LevelComponent"}], "children": [
        {"name": "Ground", "tag": "Ground", "children": [
            {"name": "Piece1", "components": [{"component": "PolygonCollider2D", )" + piece + R"(},
                {"component": "GroundRenderer"}, {"component": "Sliceable2D"}, {"component": "PolygonColliderGenerator"}]}]},
        {"name": "Wolf1", "tag": "Player", "layer": "Player", )" + wolf + R"(,
            "components": [{"component": "Player", "type": 1}, {"component": "CircleCollider2D", "radius": 0.32}]},
        {"name": "Pig1", "tag": "Player", "layer": "Player", "position": [1, 0],
            "components": [{"component": "Player", "type": "Pig"}, {"component": "CircleCollider2D", "radius": 0.32}]})" +
           extra + "]}";
}

// Exact comparison of floats holds here because the coordinates used, halves and whole numbers,
// have exact binary forms.
TEST(LevelFormat, ReadsTheSmallestLayoutAsWorldData) {
    LevelLayout l = LevelFormat::Load(Layout(), "small");
    ASSERT_EQ(l.pieces.size(), 1u);
    EXPECT_EQ(l.pieces[0], (std::vector<glm::vec2>{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}));
    ASSERT_EQ(l.actors.size(), 2u);
    EXPECT_EQ(l.actors[1].type, PlayerType::Pig);
    EXPECT_EQ(l.actors[1].position, glm::vec2(1, 0));
    // The ground's and the piece's own transforms place the outline in the world.
    std::string moved = Layout();
    // The 16 is the length of the text searched for, which is put back with a position added
    // behind it. The next replacement does the same with 17 characters.
    moved.replace(moved.find(R"("tag": "Ground",)"), 16, R"("tag": "Ground", "position": [0.5, 0],)");
    moved.replace(moved.find(R"("name": "Piece1",)"), 17, R"("name": "Piece1", "scale": [0.5, 0.5],)");
    // Parse reads without judging the board, which matters here: the piece now starts at x -0.5,
    // so the wolf at x -1 no longer stands on it and Load would refuse the layout.
    l = LevelFormat::Parse(moved, "moved");
    // The piece's scale applies first and the ground's offset second: x -2 becomes -2 * 0.5 + 0.5
    // = -0.5, and x 2 becomes 1.5. The y values are just halved.
    EXPECT_EQ(l.pieces[0], (std::vector<glm::vec2>{{-0.5f, -1}, {1.5f, -1}, {1.5f, 1}, {-0.5f, 1}}));
}

// One text that Load has to refuse, and a fragment of the message it has to give.
struct RefusedCase {
    // It also becomes the suffix of the generated test's name, so it has to be unique in the list
    // and made of letters and digits.
    const char* name;
    std::string text;
    const char* reason;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedLayout : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLayout, IsAnErrorNamingTheReason) {
    const auto& c = GetParam();
    try {
        // Load both reads and judges, so the list can mix malformed texts with well-formed ones
        // that describe no playable board.
        LevelFormat::Load(c.text, "Level 01.json");
        FAIL() << "loaded";
    } catch (const LevelFormatError& e) {
        std::string what = e.what();
        // The message has to begin with the file name given to Load, so a refusal tells which
        // level is broken.
        EXPECT_EQ(what.rfind("Level 01.json", 0), 0u) << what;
        EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
}

// The two large numbers fail at different stages. 1e38 still fits a float and is refused by the
// board's limits, while 1e400 exceeds even a double and is refused as a number. ComponentTwice
// closes the collider's object inside the spliced text and opens a second GroundRenderer, which
// the template's own closing brace then ends.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedLayout,
    ::testing::Values(
        RefusedCase{"NotJson", "{\"name\": ", "invalid JSON"},
        RefusedCase{"TwoPoints", Layout(R"("points": [[-2, -2], [2, -2]])"), "ground piece 1 has fewer than three points"},
        RefusedCase{"NoPoints", Layout(R"("offset": [0, 0])"), "PolygonCollider2D needs \"points\""},
        RefusedCase{"HugeCoordinate", Layout(R"("points": [[-2, -2], [1e38, -2], [2, 2]])"), "beyond the board's reach"},
        RefusedCase{"BeyondADouble", Layout(R"("points": [[-2, -2], [1e400, -2], [2, 2]])"), "number out of range"},
        RefusedCase{"CoordinateAsText", Layout(R"("points": [[-2, -2], ["2", -2], [2, 2]])"), "must be a number"},
        RefusedCase{"ActorScaledToNothing", Layout(kSquare, R"("position": [-1, 0], "scale": [0, 0])"), "Wolf1: a scale of 0"},
        RefusedCase{"ComponentTwice", Layout(R"("points": [[-2, -2], [2, -2], [2, 2], [-2, 2]]}, {"component": "GroundRenderer")"), "two GroundRenderer components"},
        RefusedCase{"ActorOffTheGround", Layout(kSquare, R"("position": [-3, 0])"), "Wolf1 (wolf) at (-3.00, 0.00) stands on no ground piece"},
        RefusedCase{"UnknownComponent", Layout(kSquare, R"("position": [-1, 0])", R"(, {"name": "Rocket1", "tag": "Player", "components": [{"component": "Rocket"}]})"), "Rocket1: unknown component \"Rocket\""},
        RefusedCase{"UnknownKind", Layout(kSquare, R"("position": [-1, 0])", R"(, {"name": "Cloud"})"), "Cloud: neither the ground"},
        RefusedCase{"SecondGround", Layout(kSquare, R"("position": [-1, 0])", R"(, {"name": "G2", "tag": "Ground"})"), "a level has one ground"},
        RefusedCase{"InactiveActor", Layout(kSquare, R"("position": [-1, 0], "active": false)"), "an inactive object"},
        RefusedCase{"NoActors", R"({"name": "L", "components": [{"component": "LevelComponent"}], "children": [{"name": "Ground", "tag": "Ground", "children": [{"name": "P", "components": [{"component": "PolygonCollider2D", "points": [[-2, -2], [2, -2], [2, 2]]}, {"component": "Sliceable2D"}]}]}]})", "no wolves, pigs or grass"},
        RefusedCase{"NoLevelComponent", R"({"name": "L", "children": []})", "the root needs a LevelComponent"}),
    [](const auto& info) { return info.param.name; });

TEST(LevelFormat, ScaleZeroAnywhereBelowTheRootIsRefused) {
    // The three places are the ground, a piece below it and an actor, so a zero scale is caught on
    // a parent as well as on the object that carries the outline.
    for (const char* where : {R"("tag": "Ground",)", R"("name": "Piece1",)", R"("name": "Pig1",)"}) {
        SCOPED_TRACE(where);
        std::string text = Layout();
        size_t at = text.find(where);
        // Inserted right behind the matched member's comma and ending in a comma itself, so the
        // text stays valid JSON. One zero axis is enough: x keeps its scale of 1.
        text.insert(at + std::string(where).size(), R"( "scale": [1, 0],)");
        // Parse itself throws here, so a zero scale never gets as far as the judging in Faults.
        EXPECT_THROW(LevelFormat::Parse(text, "s"), LevelFormatError);
    }
}

// Data from elsewhere (the editor, a server) meets the same rules as a file.
TEST(LevelFormat, DataThatCannotBeWonHasFaults) {
    // Handed to each spoil as an argument, because a lambda that captures it could not convert to
    // the plain function pointer in Spoil.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const LevelLayout good = LevelFormat::Parse(Layout(), "good");
    // The baseline has to be faultless, or a fault found below might not come from the spoil.
    ASSERT_TRUE(LevelFormat::Faults(good).empty());
    struct Spoil {
        const char* reason;
        void (*apply)(LevelLayout&, float);
    };
    // A spoil changes one thing in the parsed data, which reaches states a JSON text cannot
    // express, such as a coordinate that is not a number. The piece without area has three points
    // on one line, so it passes the point count and fails on area alone.
    const Spoil spoils[] = {
        {"ground piece 1 has a point that is not a number", [](LevelLayout& l, float n) { l.pieces[0][1].x = n; }},
        {"ground piece 1 has fewer than three points", [](LevelLayout& l, float) { l.pieces[0].resize(2); }},
        {"ground piece 1 reaches", [](LevelLayout& l, float) { l.pieces[0][1].x = 1e38f; }},
        {"ground piece 1 has no area", [](LevelLayout& l, float) { l.pieces[0] = {{0, 0}, {1, 0}, {2, 0}}; }},
        {"Wolf1 (wolf) has a radius of 0", [](LevelLayout& l, float) { l.actors[0].radius = 0; }},
        {"Wolf1 (wolf) has a radius of nan", [](LevelLayout& l, float n) { l.actors[0].radius = n; }},
        {"Pig1 (pig) at (nan, 0.00) stands on no ground piece", [](LevelLayout& l, float n) { l.actors[1].position.x = n; }},
        {"the diamond lies off the board", [](LevelLayout& l, float n) { l.diamond = glm::vec2(n, 0); }},
        {"the house has a position that is not a number", [](LevelLayout& l, float n) { l.house = glm::vec2(0, n); }},
    };
    for (const auto& s : spoils) {
        SCOPED_TRACE(s.reason);
        // A fresh copy for each spoil, so that faults do not add up from case to case.
        LevelLayout l = good;
        s.apply(l, nan);
        auto faults = LevelFormat::Faults(l);
        ASSERT_FALSE(faults.empty());
        // The expected reason has to come first in the list. Further faults may follow it, as one
        // spoiled value can break more than one rule.
        EXPECT_NE(faults[0].find(s.reason), std::string::npos) << faults[0];
        // Validate has to throw for the same data that Faults merely lists.
        EXPECT_THROW(LevelFormat::Validate(l, "data"), LevelFormatError);
    }
}

TEST(LevelFormat, EveryShippedLayoutReadsBackUnchangedFromItsJson) {
    // Has to exist before the loop, which reads the level list and the layouts from the shipped
    // assets.
    GameHarness game;
    for (const auto& level : ConfigMan::Instance()->levelConfigs) {
        SCOPED_TRACE("level " + std::to_string(level->id));
        std::string file;
        std::string text = LevelFormat::ReadLayoutText(level->id, &file);
        // Load judges as well as reads, so a shipped level that is not playable fails here before
        // anything is written.
        LevelLayout read = LevelFormat::Load(text, file);
        std::string json = LevelFormat::ToJson(read, LevelFormat::LayoutName(level->id));
        EXPECT_EQ(LevelFormat::Parse(json, "written"), read);
        // Equal layouts could still be written differently. Comparing the second text with the
        // first, byte for byte, shows that the writer's output is stable.
        EXPECT_EQ(LevelFormat::ToJson(LevelFormat::Parse(json, "written"), LevelFormat::LayoutName(level->id)), json);
    }
}

// Found by fuzzing: the writer spaced every comma of a one-line value, names too.
TEST(LevelFormat, NamesAndTexturesAreWrittenAsTheyAre) {
    // Each name holds something the writer could take for its own punctuation: bare commas, a
    // comma with a space, a bracketed list, and quotes that need escaping.
    for (const std::string name : {",", "a, b", "x,y,,z", "[1,2]", "\"quoted\", too"}) {
        LevelLayout l = LevelFormat::Load(Layout(), "small");
        l.actors[0].name = name;
        // The layout has a single piece, so one name covers it. The same text also goes into an
        // actor, the ground texture, a wall and the root's name, so each place that writes text is
        // tried.
        l.pieceNames = {name};
        l.groundTexture = name;
        l.walls.push_back(LevelWall{name, {{0, 0}, {1, 0}, {1, 1}}});
        std::string json = LevelFormat::ToJson(l, name);
        EXPECT_EQ(LevelFormat::Parse(json, "written"), l) << json;
    }
}

TEST(LevelFormat, LayoutNamesHaveTwoDigitsAtLeast) {
    EXPECT_EQ(LevelFormat::LayoutName(7), "Level 07");
    // Numbers below ten are padded with a zero, and 105 shows that longer numbers are not cut to
    // two digits.
    EXPECT_EQ(LevelFormat::LayoutName(12), "Level 12");
    EXPECT_EQ(LevelFormat::LayoutName(105), "Level 105");
    EXPECT_EQ(LevelFormat::LayoutPath(7), "Vorpane/Prefabs/Levels/Level 07");
}

}  // namespace
