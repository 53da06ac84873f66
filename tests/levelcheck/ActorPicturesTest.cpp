// At a level's start every actor's picture stands clear of the others' and
// inside its own piece: the drawn part, not just the collider.
#include "levelcheck/ActorPictures.h"

#include <gtest/gtest.h>

namespace {

struct PictureCase {
    const char* name;
    std::vector<LevelActor> actors;
    const char* fault;  // empty: the pictures are clear
};

TEST(ActorPictures, NamesPicturesThatOverlapOrLeaveTheirPiece) {
    const std::vector<PictureCase> cases = {
        {"apart", {{"Wolf1", PlayerType::Wolf, {-1, 0}}, {"Pig1", PlayerType::Pig, {1, 0}}}, ""},
        // Colliders 0.1 apart, but the pictures are wider than the colliders.
        {"side by side", {{"Wolf1", PlayerType::Wolf, {-0.37f, 0}}, {"Pig1", PlayerType::Pig, {0.37f, 0}}},
         "the pictures of Wolf1 and Pig1 overlap"},
        // A wolf's ears stand well above its collider.
        {"one above the other", {{"Pig1", PlayerType::Pig, {0, -0.4f}}, {"Wolf1", PlayerType::Wolf, {0, 0.4f}}},
         "the pictures of Pig1 and Wolf1 overlap"},
        {"tuft under a pig", {{"Pig1", PlayerType::Pig, {0, 0}}, {"Grass1", PlayerType::Grass, {0.5f, -0.5f}}},
         "the pictures of Pig1 and Grass1 overlap"},
        // The centre keeps its footing, the head pokes over the top edge.
        {"ears past the edge", {{"Wolf1", PlayerType::Wolf, {0, 1.5f}}},
         "the picture of Wolf1 (wolf) reaches past the edge of its piece"},
        {"tuft close to the side", {{"Grass1", PlayerType::Grass, {-1.7f, 0}}},
         "the picture of Grass1 (grass) reaches past the edge of its piece"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelLayout layout;
        layout.pieces.push_back({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
        layout.actors = c.actors;
        auto faults = ActorPictures::Faults(layout);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << faults[0];
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0], c.fault);
    }
}

// A notch of a concave piece poking into the picture counts, though every
// corner of the picture is on the ground.
TEST(ActorPictures, ANotchIntoThePictureIsPastTheEdge) {
    LevelLayout layout;
    layout.pieces.push_back({{-2, -2}, {2, -2}, {2, 2}, {0.25f, 2}, {0.2f, 0.1f}, {0.15f, 2}, {-2, 2}});
    layout.actors.push_back({"Pig1", PlayerType::Pig, {0, -0.3f}});
    auto faults = ActorPictures::Faults(layout);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "the picture of Pig1 (pig) reaches past the edge of its piece");
}

}  // namespace
