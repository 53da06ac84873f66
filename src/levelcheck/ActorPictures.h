#pragma once
#include "levelformat/LevelLayout.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

// The drawn part of each kind's first-frame picture (the default skin's opaque
// pixels, SquareUI at 128 pixels a unit), as a box around the actor's position.
struct PictureBox {
    glm::vec2 lo, hi;
};

class ActorPictures {
public:
    static PictureBox BoxOf(const LevelActor& actor);
    // At the level's start: pictures that overlap one another, and pictures
    // that reach past the edge of the piece their actor stands on.
    static std::vector<std::string> Faults(const LevelLayout& layout);
};
