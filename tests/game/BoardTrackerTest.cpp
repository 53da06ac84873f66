// What the game scene keeps of its board between lines: which piece each
// actor rides, and which pieces a line may reach.
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/slicing/Sliceable2D.h"
#include "engine/slicing/Slicer.h"
#include "game/BoardTracker.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using Objects = std::vector<GameObject*>;

class BoardTrackerTest : public ::testing::Test {
protected:
    GameObject* Piece(const char* name, glm::vec2 lo, glm::vec2 hi) {
        auto* g = GameObject::Create(name, ground);
        g->AddComponent<engine::PolygonCollider2D>()->points = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        g->AddComponent<engine::Sliceable2D>();
        return g;
    }
    GameObject* Actor(const char* name, glm::vec2 at) {
        auto* g = GameObject::Create(name, root);
        g->localPosition = glm::vec3(at, 0.f);
        return g;
    }
    GameHarness game;
    GameObject* root = GameObject::Create("Level");
    GameObject* ground = GameObject::Create("Ground", root);
};

TEST_F(BoardTrackerTest, AnActorRidesItsPieceAndOnlyTheCutPiecesActorsLookAgain) {
    auto* left = Piece("Left", {-3, -2}, {-0.5f, 2});
    auto* right = Piece("Right", {0.5f, -2}, {3, 2});
    auto* wolf = Actor("Wolf", {-1.75f, 1});
    auto* pig = Actor("Pig", {1.75f, 0});
    BoardTracker board;
    board.Seat({wolf, pig}, {left, right});
    EXPECT_EQ(board.On(left), Objects{wolf});
    EXPECT_EQ(board.Populations({left, right}), (std::vector<Objects>{{wolf}, {pig}}));

    // The wolf's piece is cut below it: the wolf stands on the upper part.
    auto slices = engine::Slicer::SliceAll({-3.5f, 0}, {-0.2f, 0}, board.PiecesNear({-3.5f, 0}, {-0.2f, 0}));
    ASSERT_EQ(slices.cut, Objects{left});
    const Objects& made = slices.pieces;
    ASSERT_EQ(made.size(), 2u);
    board.Recut(slices.cut, made);
    auto* upper = ground->Find("Left.1")->GetComponent<engine::PolygonCollider2D>()->WorldBounds().center().y > 0
                      ? ground->Find("Left.1")
                      : ground->Find("Left.2");
    EXPECT_EQ(board.Pieces(), (Objects{right, made[0], made[1]}));
    EXPECT_EQ(board.On(upper), Objects{wolf});
    EXPECT_EQ(board.On(right), Objects{pig});

    // Sliding together keeps the pair, whatever stands where the piece was.
    for (auto* g : {upper, wolf}) g->localPosition += glm::vec3(0.f, 0.15f, 0.f);
    EXPECT_EQ(board.On(upper), Objects{wolf});
}

TEST_F(BoardTrackerTest, AnActorOnNoPieceIsLookedUpWhereItStands) {
    auto* left = Piece("Left", {-3, -2}, {-0.5f, 2});
    auto* right = Piece("Right", {0.5f, -2}, {3, 2});
    auto* grass = Actor("Grass", {0, 0});  // in the gap
    BoardTracker board;
    board.Seat({grass}, {left, right});
    EXPECT_TRUE(board.On(left).empty());
    EXPECT_EQ(board.Populations({left, right}), (std::vector<Objects>{{}, {}}));
    right->localPosition.x = -0.6f;  // the right piece slides under it
    EXPECT_EQ(board.On(right), Objects{grass});
    EXPECT_EQ(board.Populations({left, right}), (std::vector<Objects>{{}, {grass}}));
}

TEST_F(BoardTrackerTest, PiecesNearALineAreThoseItMayReachHoweverTheyAreTurned) {
    auto* near = Piece("Near", {-0.5f, -0.5f}, {0.5f, 0.5f});
    auto* far = Piece("Far", {2, 2}, {3, 3});
    auto* turned = Piece("Turned", {-0.1f, -1}, {0.1f, 1});
    turned->localPosition = glm::vec3(-2.f, 0.f, 0.f);
    turned->localRotation = 90.f;  // lies along the x axis: reaches x from -3 to -1
    BoardTracker board;
    board.Seat({}, {near, far, turned});
    EXPECT_EQ(board.PiecesNear({-0.8f, -1}, {-0.6f, 1}), Objects{});  // passes beside Near
    EXPECT_EQ(board.PiecesNear({-0.9f, 0}, {1, 0.1f}), Objects{near});
    EXPECT_EQ(board.PiecesNear({-2.8f, -0.5f}, {-2.6f, 0.5f}), Objects{turned});
    ground->localPosition.y = 2.5f;  // the whole ground moved: Near now sits at y 2..3
    EXPECT_EQ(board.PiecesNear({-0.9f, 0}, {1, 0.1f}), Objects{});
    EXPECT_EQ(board.PiecesNear({-0.9f, 2.5f}, {3, 4.6f}), (Objects{near, far}));
}

}  // namespace
