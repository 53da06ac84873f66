/*
 * Checks cutting at two levels, then two geometry helpers. CutPolygon is given bare outlines and
 * must return the right number of regions with the area preserved, or none when the cut is
 * refused. SliceAll works on scene objects: it picks the pieces a segment crosses, replaces them
 * with new ones under the same parent and marks the old ones for destruction. The scene is shared
 * through SceneManager, so tests that create objects unload it around themselves.
 */
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/slicing/Sliceable2D.h"
#include "engine/slicing/Slicer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Slicer;
using Poly = std::vector<glm::vec2>;

namespace {

// Sums the cross product of each edge's ends and halves it, the last point joining the first.
// Counter-clockwise outlines give a positive result, clockwise ones a negative: the square from -1
// to 1 gives 4. The products are taken in double to keep float rounding out of the comparison.
double Area(const Poly& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a / 2;
}

// Starts at the lower left and runs counter-clockwise, provided x0 < x1 and y0 < y1.
Poly Square(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// U opening upwards: arms x in [-2,-1] and [1,2], base y in [-2,-1], top at y = 2.
const Poly kU = {{-2, -2}, {2, -2}, {2, 2}, {1, 2}, {1, -1}, {-1, -1}, {-1, 2}, {-2, 2}};
// L: the reflex corner sits at (0, 0).
const Poly kL = {{-2, -2}, {2, -2}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}};

// Two unit squares joined only at (1, 1).
const Poly kCornerPair = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}};

Poly Comb(int teeth) {
    // A base y in [-1, 0] with `teeth` teeth up to y = 2, each 0.5 wide, 0.5 apart.
    Poly p = {{0, -1}, {teeth * 1.f - 0.5f, -1}};
    // Teeth are added from right to left to keep the outline counter-clockwise. For four teeth the
    // base ends at 3.5, and the first one added spans 3 to 3.5.
    for (int t = teeth - 1; t >= 0; --t) {
        float x0 = t * 1.f, x1 = x0 + 0.5f;
        p.push_back({x1, 0});
        p.push_back({x1, 2});
        p.push_back({x0, 2});
        p.push_back({x0, 0});
    }
    p.pop_back();  // the first tooth starts at the base corner
    return p;
}

struct CutCase {
    std::string name;
    Poly polygon;
    glm::vec2 a, b;
    size_t regions;  // 0: not cut
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutPolygon : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutPolygon, YieldsTheExpectedRegions) {
    const auto& c = GetParam();
    auto regions = Slicer::CutPolygon(c.polygon, c.a, c.b);
    ASSERT_EQ(regions.size(), c.regions);
    // A refused cut returns no regions, so there is no area to compare.
    if (regions.empty()) return;
    // The count alone would miss overlapping or shrunken regions; the sum must come back to the
    // original area, 4 for the 2 x 2 square.
    double total = 0;
    for (auto& r : regions) {
        EXPECT_GT(Area(r), 0.0) << "regions come back counter-clockwise";
        total += Area(r);
    }
    // Only the knife's hair-thin strip is lost.
    EXPECT_NEAR(total, std::fabs(Area(c.polygon)), 1e-3);
}

// The last number of a case counts the regions: each tip cut off plus what remains. Four comb
// teeth give 4 + 1 = 5. The cut ending at x = 1.75 stops in the gap after the second tooth and
// gives 3. Cuts that begin or end inside the piece or on its outline, or just touch it, give 0.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CutPolygon,
    ::testing::Values(
        CutCase{"ConvexAcross", Square(-1, -1, 1, 1), {-2, 0.3f}, {2, -0.2f}, 2},
        CutCase{"ConvexDiagonalThroughTwoVertices", Square(-1, -1, 1, 1), {-2, -2}, {2, 2}, 2},
        CutCase{"TriangleAcross", {{-1, -1}, {1, -1}, {0, 1.5f}}, {-2, 0}, {2, 0.1f}, 2},
        CutCase{"UAcrossOneArmOnly", kU, {-3, 1}, {0, 1}, 2},
        CutCase{"UAcrossBothArms", kU, {-3, 1}, {3, 1}, 3},
        CutCase{"UAcrossTheBase", kU, {0, -3}, {0.2f, 3}, 2},
        CutCase{"CombAcrossEveryTooth", Comb(4), {-1, 1}, {5, 1}, 5},
        CutCase{"CombAcrossTwoTeeth", Comb(4), {-1, 1}, {1.75f, 1}, 3},
        CutCase{"ReflexVertexOnTheLine", kL, {-3, -3}, {3, 3}, 2},
        CutCase{"EndsInsideThePiece", Square(-1, -1, 1, 1), {-2, 0}, {0.5f, 0}, 0},
        CutCase{"StartsInsideThePiece", Square(-1, -1, 1, 1), {0, 0}, {3, 0.5f}, 0},
        CutCase{"StartsOnTheOutline", Square(-1, -1, 1, 1), {-1, 0}, {3, 0}, 0},
        CutCase{"AlongAnEdge", Square(-1, -1, 1, 1), {-2, 1}, {2, 1}, 0},
        CutCase{"TouchesACorner", Square(-1, -1, 1, 1), {-2, 0}, {0, 2}, 0},
        CutCase{"MissesThePiece", Square(-1, -1, 1, 1), {-2, 1.5f}, {2, 1.2f}, 0},
        // Corner triangles of 0.05 x 0.05 and 0.04 x 0.125, under the least region:
        // the whole cut is refused, even where the rest would fall into pieces.
        CutCase{"SliverOffACornerIsNotACut", Square(-1, -1, 1, 1), {0.45f, 1.5f}, {1.5f, 0.45f}, 0},
        CutCase{"CombCutThatLeavesASliverIsNotACut", Comb(4), {-1, 1}, {2.3f, 2.056f}, 0},
        // Two squares sharing a corner, the outline passing it twice: the half
        // above the cut falls apart there.
        CutCase{"OutlineTouchingItselfFallsApartThere", kCornerPair, {-1, 0.5f}, {1.5f, 0.5f}, 3},
        CutCase{"StopsShortInsideTheNotch", kU, {-3, 1}, {-0.5f, 1}, 2}),
    [](const auto& info) { return info.param.name; });

class SliceAll : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Get().UnloadAll();
        ground = engine::GameObject::Create("ndGround");
    }
    void TearDown() override { engine::SceneManager::Get().UnloadAll(); }
    // The points are in the piece's own coordinates and `at` moves the whole piece, so tests can
    // tell local from world positions.
    engine::GameObject* Piece(const std::string& name, Poly points, glm::vec2 at = {0, 0}) {
        auto* g = engine::GameObject::Create(name, ground);
        g->localPosition = {at, 0};
        g->AddComponent<engine::PolygonCollider2D>()->points = std::move(points);
        g->AddComponent<engine::Sliceable2D>();
        return g;
    }
    std::vector<engine::GameObject*> Pieces() {
        std::vector<engine::GameObject*> out;
        // A cut piece is still a child after SliceAll, merely marked for destruction, so it is
        // filtered out here.
        for (auto& c : ground->children())
            if (!c->IsDestroyRequested()) out.push_back(c.get());
        return out;
    }
    engine::GameObject* ground = nullptr;
};

TEST_F(SliceAll, CutsOnlyThePiecesTheSegmentCrossesAndKeepsTheirParent) {
    auto* a = Piece("A", Square(-3, -1, -1, 1));
    auto* b = Piece("B", Square(1, -1, 3, 1));
    auto* c = Piece("C", Square(-1, 2, 1, 3));
    // The line at y = 0 runs through A and B. C begins at y = 2 and must be left alone.
    auto slices = Slicer::SliceAll({-4, 0}, {4, 0}, Pieces());
    EXPECT_EQ(slices.cut, (std::vector<engine::GameObject*>{a, b}));
    EXPECT_TRUE(a->IsDestroyRequested());
    EXPECT_FALSE(c->IsDestroyRequested());
    ASSERT_EQ(slices.pieces.size(), 4u);
    for (auto* p : slices.pieces) {
        EXPECT_EQ(p->parent(), ground);
        EXPECT_NE(p->GetComponent<engine::Sliceable2D>(), nullptr);
        EXPECT_GE(p->GetComponent<engine::PolygonCollider2D>()->points.size(), 4u);
    }
    // Four new halves and the untouched C.
    EXPECT_EQ(Pieces().size(), 5u);
}

TEST_F(SliceAll, WorksInThePieceOwnCoordinates) {
    // A piece moved away from the origin is cut where it stands in the world.
    auto* moved = Piece("Moved", Square(-1, -1, 1, 1), {5, 5});
    // Seen from the piece at (5, 5), this line runs from (-2, 0) to (2, 0.2), right across the
    // square.
    auto slices = Slicer::SliceAll({3, 5}, {7, 5.2f}, Pieces());
    EXPECT_EQ(slices.cut.size(), 1u);
    EXPECT_EQ(slices.pieces.size(), 2u);
    EXPECT_TRUE(moved->IsDestroyRequested());
    for (auto* p : slices.pieces) {
        // The halves keep the original's position and their points stay local, so their world
        // bounds still lie between x = 4 and 6, give or take 0.01.
        EXPECT_EQ(p->localPosition, glm::vec3(5, 5, 0));
        auto world = p->GetComponent<engine::PolygonCollider2D>()->WorldBounds();
        EXPECT_GE(world.min.x, 3.99f);
        EXPECT_LE(world.max.x, 6.01f);
    }
    EXPECT_TRUE(Slicer::SliceAll({-1, 0}, {1, 0}, Pieces()).cut.empty());
}

TEST(PointInPolygon, InsideOutsideAndOnTheOutline) {
    Poly sq = Square(0, 0, 1, 1);
    // The result has three values: 1 inside, 0 outside and -1 on the outline. Used as a plain
    // truth value it would count the outline as inside.
    EXPECT_EQ(engine::Physics2D::PointInPolygon({0.5f, 0.5f}, sq), 1);
    EXPECT_EQ(engine::Physics2D::PointInPolygon({1.5f, 0.5f}, sq), 0);
    EXPECT_EQ(engine::Physics2D::PointInPolygon({1.0f, 0.5f}, sq), -1);
}

TEST(CircleSegment, ClosestPointCatchesStartsInside) {
    engine::SceneManager::Get().UnloadAll();
    auto* g = engine::GameObject::Create("wolf");
    g->localPosition = {1, 1, 0};
    auto* c = g->AddComponent<engine::CircleCollider2D>();
    c->radius = 0.3f;
    // The result is the distance along the segment to the first contact, not a fraction of its
    // length: the circle begins at 1 - 0.3 = 0.7, on a segment 2 long. A miss is negative, so 0 is
    // a hit.
    EXPECT_NEAR(c->SegmentHit({0, 1}, {2, 1}), 0.7f, 1e-4f);
    EXPECT_EQ(c->SegmentHit({1, 1.1f}, {3, 3}), 0.f);        // starts inside
    EXPECT_LT(c->SegmentHit({0, 1.31f}, {2, 1.31f}), 0.f);   // passes just outside
    EXPECT_GE(c->SegmentHit({0, 1.29f}, {2, 1.29f}), 0.f);   // grazes
    EXPECT_LT(c->SegmentHit({0, 1}, {0.6f, 1}), 0.f);        // stops short
    engine::SceneManager::Get().UnloadAll();
}

}  // namespace
