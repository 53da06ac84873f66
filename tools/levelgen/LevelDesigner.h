#pragma once
#include "levelformat/LevelLayout.h"
#include "levelcheck/LevelChecker.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Line = std::pair<glm::vec2, glm::vec2>;

// One entry of the plan: what a level is about and how forgiving it should be.
struct LevelSpec {
    int id = 0;
    std::string idea;
    std::string ground = "rect";
    std::string kinds = "wolves+pigs";  // wolves, pigs, wolves+pigs, all
    int lines = 1;
    int minAnimals = 2, maxAnimals = 4;
    double shareLo = 0.0, shareHi = 1.0;  // wanted random-win share
    bool diamond = false, house = true;
    bool shortLines = false;  // lines may end in a gap between pieces or arms
    float tightness = 0.5f;   // how often actors crowd the solution lines
    std::uint64_t seed = 1;
    int candidates = 400;
};

struct DesignedLevel {
    LevelLayout layout;
    std::vector<Line> lines;
    std::optional<glm::vec2> house;
    LevelReport report;
    double fewerLinesShare = 0.0;
    bool inRange = false;
};

// Designs a level backwards: draws the solution lines on the bare ground,
// then seats the animals and tufts in the regions those lines leave, clear of
// every line, and keeps the candidate whose random-win share fits the plan.
class LevelDesigner {
public:
    explicit LevelDesigner(LevelChecker::Options check) : check_(check) {}
    // `why`, when given, receives where the rejected candidates fell short.
    std::optional<DesignedLevel> Design(const LevelSpec& spec, std::string* why = nullptr) const;
    // Where the pig's house stands beside the ground, clear of the pieces as
    // they drift over `lines` lines and of the diamond; none when there is no room.
    static std::optional<glm::vec2> HouseSpot(const LevelLayout& layout, int lines);

private:
    LevelChecker::Options check_;
};
