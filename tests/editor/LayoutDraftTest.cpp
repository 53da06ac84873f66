/*
 * Tests a draft layout that is edited step by step: ground pieces made of corner points, actors
 * that stand on them, a diamond and a house. Adding or moving a piece, corner or actor returns
 * whether it was taken; a refusal writes a key to the caller's string and leaves the layout as it
 * was. Ground has to be there before an actor can be added. Undo steps back through the edits, and
 * Pick turns a point into the thing near it.
 */
#include "editor/LayoutDraft.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Points = std::vector<glm::vec2>;
// Four wide and three high, counter-clockwise from the lower left with y upwards. That is the
// order in which a draft stores pieces, so tests can compare a stored piece with it directly.
const Points kSquare = {{-2.f, -1.5f}, {2.f, -1.5f}, {2.f, 1.5f}, {-2.f, 1.5f}};

struct PieceCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Points points;
    const char* refusal;  // "" when the piece is taken
};

class DraftPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(DraftPieces, TakesSimplePiecesAndRefusesCrossingOnes) {
    const PieceCase& c = GetParam();
    LayoutDraft draft;
    std::string refusal;
    bool taken = draft.AddPiece(c.points, refusal);
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(taken, std::string(c.refusal).empty());
    EXPECT_EQ(draft.layout().pieces.size(), taken ? 1u : 0u);
    EXPECT_EQ(draft.edited(), taken);
}

// The bow tie's first and third edges meet at (0, 0). A repeated corner and three points on one
// line share the crossing key, while two points get a key of their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DraftPieces,
    ::testing::Values(PieceCase{"ARectangle", kSquare, ""},
                      PieceCase{"ClockwiseIsTurnedRound", {{-2.f, 1.5f}, {2.f, 1.5f}, {2.f, -1.5f}, {-2.f, -1.5f}}, ""},
                      PieceCase{"ABowTieCrossesItself", {{-2.f, -1.f}, {2.f, 1.f}, {2.f, -1.f}, {-2.f, 1.f}}, LayoutDraft::kCrossingKey},
                      PieceCase{"ARepeatedCorner", {{-2.f, -1.f}, {2.f, -1.f}, {2.f, -1.f}, {0.f, 1.f}}, LayoutDraft::kCrossingKey},
                      PieceCase{"NoArea", {{-2.f, 0.f}, {0.f, 0.f}, {2.f, 0.f}}, LayoutDraft::kCrossingKey},
                      PieceCase{"TwoPoints", {{-2.f, 0.f}, {2.f, 0.f}}, LayoutDraft::kTooFewPointsKey}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Draft, ClockwisePiecesAreStoredCounterClockwise) {
    LayoutDraft draft;
    std::string refusal;
    ASSERT_TRUE(draft.AddPiece({{-2.f, 1.5f}, {2.f, 1.5f}, {2.f, -1.5f}, {-2.f, -1.5f}}, refusal));
    const Points& p = draft.layout().pieces[0];
    double area = 0;
    // The shoelace sum is twice the signed area, positive for counter-clockwise order. The corners
    // as passed in give -24 for this 4 by 3 rectangle, so a positive sum proves the order was
    // turned.
    for (size_t i = 0; i < p.size(); ++i) area += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    EXPECT_GT(area, 0.0);
}

TEST(Draft, AVertexMovedAcrossThePieceIsRefusedAndChangesNothing) {
    LayoutDraft draft;
    std::string refusal;
    ASSERT_TRUE(draft.AddPiece(kSquare, refusal));
    struct Case {
        glm::vec2 to;
        bool taken;
    };
    // The first move pulls the lower left corner outwards. At (3, 0) the edge from (-2, 1.5) would
    // cut the right side at (2, 0.3), and (-2, 1.5) would fall on the neighbouring corner.
    for (const Case& c : std::vector<Case>{{{-2.5f, -2.f}, true}, {{3.f, 0.f}, false}, {{-2.f, 1.5f}, false}}) {
        // Read anew in each round, because a taken move stays in the draft for the next one.
        Points before = draft.layout().pieces[0];
        bool taken = draft.MoveVertex(0, 0, c.to, refusal);
        EXPECT_EQ(taken, c.taken) << c.to.x << "," << c.to.y;
        if (!taken) {
            EXPECT_EQ(refusal, LayoutDraft::kCrossingKey);
            EXPECT_EQ(draft.layout().pieces[0], before);
        }
    }
}

TEST(Draft, ActorsStandOnlyOnTheGround) {
    LayoutDraft draft;
    std::string refusal;
    ASSERT_TRUE(draft.AddPiece(kSquare, refusal));
    struct Case {
        PlayerType kind;
        glm::vec2 at;
        bool taken;
    };
    // The ground covers x from -2 to 2 and y from -1.5 to 1.5, so (3, 3) is off it both ways and
    // (-2.5, 0) by half a unit to the left.
    for (const Case& c : std::vector<Case>{{PlayerType::Wolf, {-1.f, 0.f}, true},
                                           {PlayerType::Pig, {1.f, 0.f}, true},
                                           {PlayerType::Grass, {1.5f, 1.f}, true},
                                           {PlayerType::Wolf, {3.f, 3.f}, false},
                                           {PlayerType::Pig, {-2.5f, 0.f}, false}}) {
        size_t before = draft.layout().actors.size();
        EXPECT_EQ(draft.AddActor(c.kind, c.at, refusal), c.taken) << c.at.x << "," << c.at.y;
        EXPECT_EQ(draft.layout().actors.size(), before + (c.taken ? 1 : 0));
        if (!c.taken) EXPECT_EQ(refusal, LayoutDraft::kOffGroundKey);
    }
    std::vector<std::string> names;
    for (const auto& a : draft.layout().actors) names.push_back(a.name);
    // Numbers run per kind from 1, and the two refused actors leave no name behind.
    EXPECT_EQ(names, (std::vector<std::string>{"Wolf1", "Pig1", "Grass1"}));
    EXPECT_FALSE(draft.MoveActor(0, {5.f, 0.f}, refusal));
    EXPECT_EQ(draft.layout().actors[0].position, glm::vec2(-1.f, 0.f));
    EXPECT_TRUE(draft.MoveActor(0, {-1.5f, 0.5f}, refusal));
}

TEST(Draft, UndoTakesBackEachEditInTurn) {
    LayoutDraft draft;
    std::string refusal;
    ASSERT_TRUE(draft.AddPiece(kSquare, refusal));
    ASSERT_TRUE(draft.AddActor(PlayerType::Wolf, {-1.f, 0.f}, refusal));
    ASSERT_TRUE(draft.MoveVertex(0, 1, {2.5f, -1.5f}, refusal));
    draft.SetDiamond({0.f, 1.f});
    draft.RemoveActor(0);
    EXPECT_TRUE(draft.layout().actors.empty());
    // Five edits were made, so five undos follow in reverse order: the removed actor, the diamond,
    // the moved corner, the added actor and the piece. The sixth finds nothing to undo and returns
    // false.
    ASSERT_TRUE(draft.Undo());
    EXPECT_EQ(draft.layout().actors.size(), 1u);
    ASSERT_TRUE(draft.Undo());
    EXPECT_FALSE(draft.layout().diamond);
    ASSERT_TRUE(draft.Undo());
    EXPECT_EQ(draft.layout().pieces[0], kSquare);
    ASSERT_TRUE(draft.Undo());
    ASSERT_TRUE(draft.Undo());
    EXPECT_TRUE(draft.layout().pieces.empty());
    EXPECT_FALSE(draft.Undo());
}

TEST(Draft, RemovingCornersBelowThreeRemovesThePiece) {
    LayoutDraft draft;
    std::string refusal;
    ASSERT_TRUE(draft.AddPiece(kSquare, refusal));
    // Four corners become three, the fewest a piece can have; the next removal would leave two, so
    // the whole piece goes.
    draft.RemoveVertex(0, 3);
    ASSERT_EQ(draft.layout().pieces.size(), 1u);
    EXPECT_EQ(draft.layout().pieces[0].size(), 3u);
    draft.RemoveVertex(0, 0);
    EXPECT_TRUE(draft.layout().pieces.empty());
}

TEST(Draft, PicksTheNearestThingWithinReach) {
    LayoutDraft draft;
    std::string refusal;
    ASSERT_TRUE(draft.AddPiece(kSquare, refusal));
    ASSERT_TRUE(draft.AddActor(PlayerType::Pig, {1.f, 0.f}, refusal));
    draft.SetHouse({0.f, 2.5f});
    using Kind = LayoutDraft::Hit::Kind;
    // The point is about 0.14 from corner 2 at (2, 1.5), within the reach of 0.3. The two numbers
    // in the hit are the piece and the corner.
    EXPECT_EQ(draft.Pick({2.1f, 1.4f}, 0.3f), (LayoutDraft::Hit{Kind::Vertex, 0, 2}));
    EXPECT_EQ(draft.Pick({1.1f, 0.1f}, 0.3f), (LayoutDraft::Hit{Kind::Actor, 0, 0}));
    EXPECT_EQ(draft.Pick({0.f, 2.6f}, 0.3f), (LayoutDraft::Hit{Kind::House, 0, 0}));
    // This point lies on the ground but a full unit from the pig, the nearest thing, and the
    // ground itself does not count as a hit.
    EXPECT_EQ(draft.Pick({0.f, 0.f}, 0.3f).kind, Kind::None);
}

}  // namespace
