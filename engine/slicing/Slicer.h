#pragma once
#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class GameObject;

// Cuts ground pieces along a straight segment (docs/slicing.md).
class Slicer {
public:
    struct Tolerances {
        double knifeHalfWidth = 1e-5;    // world units: the gap the cut leaves
        double endClearance = 1e-4;      // how far outside a piece both ends must lie
        double minAreaAbsolute = 1e-3;   // square units
        double minAreaRelative = 0.001;  // of the piece's area
    };
    static Tolerances& tolerances();

    // The regions a polygon falls into when the segment cuts it (points in the
    // polygon's own coordinates); empty when the segment does not cut it.
    static std::vector<std::vector<glm::vec2>> CutPolygon(const std::vector<glm::vec2>& polygon, glm::vec2 a, glm::vec2 b);

    struct Slices {
        std::vector<GameObject*> cut;     // the objects cut (destroyed at the end of the frame)
        std::vector<GameObject*> pieces;  // what they fell into, in order
    };
    // Cuts every given cuttable object the segment crosses (world points). Each
    // cut object is replaced by its pieces under the same parent and destroyed;
    // the pieces keep its transform, texture placement and settings.
    static Slices SliceAll(glm::vec2 a, glm::vec2 b, const std::vector<GameObject*>& candidates);
};

}  // namespace engine
