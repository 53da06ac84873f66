/*
 * Checks a level's starting layout for actors whose pictures collide or stick out of their ground
 * piece. BoxOf moves a fixed box per kind to the actor's position, and Faults compares these boxes
 * with each other and with the piece outlines. Each problem becomes one readable line, so an empty
 * list means none was found.
 */
#include "levelcheck/ActorPictures.h"

#include "engine/physics/Physics2D.h"

#include <spdlog/fmt/fmt.h>

using engine::Physics2D;

namespace {

// wolf_1_1 and pig_1_1: 140 x 172 pixels, pivot 64 above the bottom; grass: 96 x 84, centred.
constexpr PictureBox kWolf{{-0.41f, -0.45f}, {0.41f, 0.62f}};
constexpr PictureBox kPig{{-0.42f, -0.45f}, {0.43f, 0.52f}};
constexpr PictureBox kGrass{{-0.32f, -0.30f}, {0.28f, 0.22f}};

// Strict comparisons: boxes that merely share an edge do not overlap.
bool Overlap(const PictureBox& a, const PictureBox& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

// The box lies inside the outline: its corners and edge midpoints are inside,
// and no corner of the outline pokes into it.
bool Inside(const PictureBox& box, const std::vector<glm::vec2>& outline) {
    glm::vec2 mid = (box.lo + box.hi) * 0.5f;
    const glm::vec2 probes[] = {box.lo, {box.hi.x, box.lo.y}, box.hi, {box.lo.x, box.hi.y},
                                {mid.x, box.lo.y}, {mid.x, box.hi.y}, {box.lo.x, mid.y}, {box.hi.x, mid.y}};
    for (auto p : probes)
        if (Physics2D::PointInPolygon(p, outline) != 1) return false;
    // Catches a narrow notch that reaches into the box between the eight probes.
    for (auto p : outline)
        if (p.x > box.lo.x && p.x < box.hi.x && p.y > box.lo.y && p.y < box.hi.y) return false;
    return true;
}

}  // namespace

// A wolf at (1, 2) gets the box from (0.59, 1.55) to (1.41, 2.62).
PictureBox ActorPictures::BoxOf(const LevelActor& actor) {
    const PictureBox& kind = actor.type == PlayerType::Wolf ? kWolf : actor.type == PlayerType::Pig ? kPig : kGrass;
    return {actor.position + kind.lo, actor.position + kind.hi};
}

std::vector<std::string> ActorPictures::Faults(const LevelLayout& layout) {
    std::vector<std::string> faults;
    std::vector<PictureBox> boxes;
    for (auto& a : layout.actors) boxes.push_back(BoxOf(a));
    for (size_t i = 0; i < layout.actors.size(); ++i) {
        const LevelActor& a = layout.actors[i];
        // Starting at i + 1 reports each pair once and never compares an actor with itself.
        for (size_t j = i + 1; j < layout.actors.size(); ++j)
            if (Overlap(boxes[i], boxes[j]))
                faults.push_back(fmt::format("the pictures of {} and {} overlap", a.name, layout.actors[j].name));
        // The actor's position picks the piece, so an actor standing on no piece gets no edge
        // fault.
        for (auto& piece : layout.pieces)
            if (Physics2D::PointInPolygon(a.position, piece) == 1 && !Inside(boxes[i], piece))
                faults.push_back(fmt::format("the picture of {} ({}) reaches past the edge of its piece", a.name, KindName(a.type)));
    }
    return faults;
}
