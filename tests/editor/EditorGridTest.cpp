/*
 * Tests the editor's grid: how a touch finds its cell, what taps and drags place, and how undo,
 * rotation, keys and clearing act on the board. The fixture opens the scene in grid mode; the
 * tests then work through its taps and buttons and read the editor's brick, node and undo lists. A
 * placement uses the element and rotation chosen at that moment, so Select comes before TapCell,
 * and a test without Select relies on the scene's first choice.
 */
#include "editor/EditorRotation.h"
#include "editor/EditorScene.h"
#include "editor/EditorTexts.h"
#include "editor/WormHelper.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "editor/EditorFixture.h"
#include "engine/i18n/Localization.h"

#include <ostream>
#include <vector>

namespace {

// Element ids. The rectangle and the square replace each other in a cell, while the wolf and the
// pig can share one with them.
constexpr int kRectangle = 1, kSquare = 2, kWolf = 9, kPig = 10;

using EditorGrid = EditorFixture;

TEST_F(EditorGrid, TheSizeTableIsAppliedBeforeTheGridIsDrawn) {
    EXPECT_EQ(editor()->columns(), 17);
    EXPECT_EQ(editor()->rows(), 24);
    // The width of 595 over 17 columns makes cells of 35, so 24 rows are 840 high.
    EXPECT_FLOAT_EQ(editor()->maxSize.y, 24 * 595.f / 17.f);
    // 18 vertical and 25 horizontal lines, and the shade under them.
    EXPECT_EQ(editor()->ndLineView->childCount(), 18u + 25u + 1u);
    EXPECT_EQ(game.LabelText("lblSize"), "17x24");
}

TEST_F(EditorGrid, TouchPointsMapToTheCellsAroundThem) {
    struct Case {
        glm::vec2 local;
        glm::ivec2 cell;
    };
    // Local points are measured from the middle of the grid, so x runs from -297.5 to 297.5 and y
    // from -h to h.
    const float h = editor()->maxSize.y / 2.f;
    // A cell reaches 17.5 from its centre, so an offset of 17 stays inside. For the halves, x = 3
    // * 35 - 297.5 = -192.5 lies between columns 2 and 3 and gives 2, while -157.5 lies between 3
    // and 4 and gives 4.
    for (const Case& c : std::vector<Case>{
             {editor()->CellCentre(0, 0), {0, 0}},
             {editor()->CellCentre(16, 23), {16, 23}},
             {editor()->CellCentre(5, 7) + glm::vec2(17.f, -17.f), {5, 7}},
             // An exact half goes to the even neighbour.
             {{(2.f + 0.5f + 0.5f) * 35.f - 297.5f, (3.f + 2.f) * 35.f - h}, {2, 3}},
             {{(3.f + 0.5f + 0.5f) * 35.f - 297.5f, (3.f + 2.f + 0.5f) * 35.f - h}, {4, 4}},
         }) {
        EXPECT_EQ(editor()->CellAt(c.local), c.cell) << c.local.x << "," << c.local.y;
    }
}

// One run on the board: the placements are made in order, then the undo button is pressed, then
// the ids and the undo steps that remain are compared.
struct PlacingCase {
    const char* name;
    std::vector<std::pair<int, glm::ivec2>> placements;  // element, cell
    int undos;
    std::vector<int> expectIds;  // left on the board, in order
    size_t expectUndoSteps;
};

// GoogleTest finds this by argument lookup and prints the name in a failure instead of the raw
// bytes.
void PrintTo(const PlacingCase& c, std::ostream* os) { *os << c.name; }

class EditorPlacing : public EditorFixture, public ::testing::WithParamInterface<PlacingCase> {};

TEST_P(EditorPlacing, PlacesReplacesAndUndoes) {
    const PlacingCase& c = GetParam();
    for (auto [element, cell] : c.placements) {
        Select(element);
        TapCell(cell.x, cell.y);
    }
    for (int i = 0; i < c.undos; ++i) Press("btnUndo");
    std::vector<int> ids;
    for (const BrickConfig& b : editor()->bricksList) ids.push_back(b.id);
    EXPECT_EQ(ids, c.expectIds);
    // There must be one node on screen for each brick in the list, after undoing as well.
    EXPECT_EQ(editor()->currentBrickNodes.size(), ids.size());
    EXPECT_EQ(editor()->undoList.size(), c.expectUndoSteps);
}

// Replacing records two steps, taking the old element away and adding the new one, so a rectangle
// followed by a square makes 1 + 2 = 3. The first undo removes the square, the second brings the
// rectangle back, and one step is left. The names become part of the test names, so they must be
// unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorPlacing,
    ::testing::Values(
        PlacingCase{"OnePlacement", {{kRectangle, {3, 4}}}, 0, {kRectangle}, 1},
        PlacingCase{"TheSameElementTwiceInACellAddsNothing", {{kRectangle, {3, 4}}, {kRectangle, {3, 4}}}, 0, {kRectangle}, 1},
        PlacingCase{"ANonOverlappingElementReplacesAnother", {{kRectangle, {3, 4}}, {kSquare, {3, 4}}}, 0, {kSquare}, 3},
        PlacingCase{"TheFirstUndoRemovesTheNewElement", {{kRectangle, {3, 4}}, {kSquare, {3, 4}}}, 1, {}, 2},
        PlacingCase{"TheSecondUndoBringsTheOldOneBack", {{kRectangle, {3, 4}}, {kSquare, {3, 4}}}, 2, {kRectangle}, 1},
        PlacingCase{"OverlappingElementsShareACell", {{kRectangle, {3, 4}}, {kWolf, {3, 4}}, {kPig, {3, 4}}}, 0,
                    {kRectangle, kWolf, kPig}, 3},
        PlacingCase{"UndoOnAnEmptyListDoesNothing", {}, 2, {}, 0},
        PlacingCase{"OffTheGridNothingIsPlaced", {{kRectangle, {-1, 4}}, {kRectangle, {17, 4}}, {kRectangle, {3, 24}}}, 0,
                    {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorGrid, DraggingAcrossACellHoldingTheElementAddsNothingThere) {
    Select(kRectangle);
    TapCell(4, 6);
    // A drag along the row, through the occupied cell and on to the next.
    game.DrawLine(CellWorld(2, 6), CellWorld(6, 6), 0.3f);
    std::vector<int> columns;
    for (const BrickConfig& b : editor()->bricksList) columns.push_back(b.x);
    // The list keeps the order of placing: 4 from the tap, then the drag's 2, 3, 5 and 6, with no
    // second 4.
    EXPECT_EQ(columns, (std::vector<int>{4, 2, 3, 5, 6}));
}

TEST_F(EditorGrid, ATouchThatStartsOnAButtonNeverPlaces) {
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // From the Load button down across the grid.
    glm::vec2 canvas = engine::UIRect::Of(*engine::EventSystem::FindButton("btnLoad")->gameObject()).centre;
    // Canvas positions count from the middle of the screen. The scale turns them into pixels, and
    // half of 720 by 1280 moves the origin to the corner, as the camera expects.
    glm::vec2 screen = canvas * engine::Canvas::Scale() + glm::vec2(720.f, 1280.f) * 0.5f;
    glm::vec3 from = cam->ScreenToWorldPoint({screen.x, screen.y, 0.f});
    game.DrawLine({from.x, from.y}, CellWorld(8, 10), 0.3f);
    // The drag ends on a free cell, so an empty list shows that the start on the button decides.
    EXPECT_EQ(Placed(), 0u);
}

TEST_F(EditorGrid, PlacementsTakeTheRotationAndTheRotationWraps) {
    struct Case {
        int presses;
        RotationType expect;
    };
    for (const Case& c : std::vector<Case>{{0, RotationType::Up}, {1, RotationType::Right}, {2, RotationType::Down},
                                           {3, RotationType::Left}, {4, RotationType::Up}, {5, RotationType::Right}}) {
        Select(kRectangle);  // resets the rotation
        for (int i = 0; i < c.presses; ++i) Press("rotation");
        EXPECT_EQ(EditorRotation::Instance->GetRotationType(), c.expect) << c.presses;
        // The column moves on by two for each row (1, 3, 5 and so on), because the same element in
        // an occupied cell would add nothing.
        TapCell(1 + c.presses * 2, 10);
        EXPECT_EQ(editor()->bricksList.back().r, static_cast<int>(c.expect)) << c.presses;
        EXPECT_FLOAT_EQ(editor()->currentBrickNodes.back()->localRotation,
                        WormHelper::ScreenRotation(static_cast<int>(c.expect)));
    }
}

TEST_F(EditorGrid, TheDownKeySelectsTheFirstElementAndCtrlZUndoes) {
    // Starts from another element, so that the key's change to the rectangle can be seen.
    Select(kWolf);
    // The selection answers to the key's release, undo further down to its press; both take effect
    // in the next frame.
    engine::Keyboard::Get().FeedRelease(engine::Key::Down);
    game.RunFrames(1);
    EXPECT_EQ(EditorPickBrick::Instance->GetElementDetailConfig().id, kRectangle);
    TapCell(2, 2);
    ASSERT_EQ(Placed(), 1u);
    engine::Keyboard::Get().FeedPress(engine::Key::Undo);
    game.RunFrames(1);
    EXPECT_EQ(Placed(), 0u);
}

TEST_F(EditorGrid, ClearAsksFirstAndKeepsTheUndoList) {
    Press("btnClear");  // nothing placed: no question
    // This is the text the harness gives when there is no such label, so it shows that no question
    // is open.
    EXPECT_EQ(game.LabelText("lbInfo"), "<no label lbInfo>");
    TapCell(2, 2);
    TapCell(5, 5);
    Press("btnClear");
    EXPECT_EQ(game.LabelText("lbInfo"), engine::Localization::Get(EditorTexts::kClearConfirmKey));
    // Asking must leave the board as it is until Yes is pressed.
    EXPECT_EQ(Placed(), 2u);
    Press("btnYes");
    game.RunSeconds(0.5f);
    EXPECT_EQ(Placed(), 0u);
    // Both placing steps are still there after the clear.
    EXPECT_EQ(editor()->undoList.size(), 2u);
    EXPECT_EQ(game.LabelText("lblHint"), "No Hint");
}

}  // namespace
