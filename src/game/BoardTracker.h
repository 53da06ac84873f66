#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class GameObject;
class PolygonRenderer;
}  // namespace engine

// The ground as the game scene plays it, kept as pieces are cut and slide so
// that a release costs little beyond what it moves: the pieces in child order
// with their outline's box, and which piece each actor rides. An actor rides
// its piece as it slides; after a cut only the actors of a cut piece look
// again, among the pieces it was cut into. An actor on no piece is looked up
// where it stands each time it is asked about.
class BoardTracker {
public:
    void Seat(const std::vector<engine::GameObject*>& actors, const std::vector<engine::GameObject*>& pieces);
    // `cut` were just replaced by `made`.
    void Recut(const std::vector<engine::GameObject*>& cut, const std::vector<engine::GameObject*>& made);

    // The pieces, in child order.
    std::vector<engine::GameObject*> Pieces() const;
    // The pieces whose outline may meet the segment: the others cannot be cut by it.
    std::vector<engine::GameObject*> PiecesNear(glm::vec2 a, glm::vec2 b) const;
    // The centre of a piece's drawn bounds, its parent's world matrix given.
    glm::vec2 BoundsCentre(size_t piece, const glm::mat3& parentWorld) const;

    // The actors standing on `piece`, in actor order.
    std::vector<engine::GameObject*> On(engine::GameObject* piece) const;
    // The actors standing on each of `pieces`, in actor order.
    std::vector<std::vector<engine::GameObject*>> Populations(const std::vector<engine::GameObject*>& pieces) const;

private:
    struct Piece {
        engine::GameObject* object = nullptr;
        engine::PolygonRenderer* renderer = nullptr;
        glm::vec2 lo{0.f}, hi{0.f};  // the collider's box, in the piece's own coordinates
        bool hasOutline = false;
    };
    static Piece Track(engine::GameObject* piece);

    std::vector<Piece> pieces_;
    std::vector<engine::GameObject*> actors_, pieceOf_;
};
