/*
 * Remembers which piece carries each actor, so outline tests are needed only when pieces are
 * seated or cut, or for an actor with no piece. Seat must come first and fills two parallel lists,
 * actors_ and pieceOf_, joined by index; Recut then keeps pieceOf_ and pieces_ in step with each
 * cut. On and Populations read that record, while PiecesNear and BoundsCentre take the pieces'
 * current transforms, so a slide needs no update here. The pointers are not owned, so a removed
 * piece must be passed to Recut before the next query.
 */
#include "game/BoardTracker.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <limits>
#include <optional>

using engine::GameObject;

namespace {

// A piece's outline in the world, with its box for a cheap miss.
struct Outline {
    std::vector<glm::vec2> points;
    glm::vec2 lo{0.f}, hi{0.f};

    explicit Outline(GameObject* piece) {
        if (auto* c = piece->GetComponent<engine::PolygonCollider2D>()) points = c->WorldPoints();
        if (points.empty()) return;
        lo = hi = points[0];
        for (auto& p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    // Inside or on the outline.
    bool Holds(glm::vec2 p) const {
        if (points.size() < 3 || p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return false;
        return engine::Physics2D::PointInPolygon(p, points) != 0;
    }
};

glm::vec2 Where(const GameObject* actor) { return glm::vec2(actor->WorldPosition()); }

}  // namespace

BoardTracker::Piece BoardTracker::Track(GameObject* piece) {
    Piece p;
    p.object = piece;
    p.renderer = piece->GetComponent<engine::PolygonRenderer>();
    auto* c = piece->GetComponent<engine::PolygonCollider2D>();
    if (c && !c->points.empty()) {
        p.hasOutline = true;
        p.lo = p.hi = c->points[0];
        for (auto& v : c->points) {
            p.lo = glm::min(p.lo, v);
            p.hi = glm::max(p.hi, v);
        }
        // The box is measured on the raw points, so the collider's offset is added once at the
        // end.
        p.lo += c->offset;
        p.hi += c->offset;
    }
    return p;
}

void BoardTracker::Seat(const std::vector<GameObject*>& actors, const std::vector<GameObject*>& pieces) {
    pieces_.clear();
    for (GameObject* piece : pieces) pieces_.push_back(Track(piece));
    actors_ = actors;
    pieceOf_.assign(actors.size(), nullptr);
    for (GameObject* piece : pieces) {
        Outline outline(piece);
        // The first piece to hold an actor keeps it, so on a shared edge the earlier piece in the
        // list wins.
        for (size_t i = 0; i < actors_.size(); ++i)
            if (!pieceOf_[i] && outline.Holds(Where(actors_[i]))) pieceOf_[i] = piece;
    }
}

void BoardTracker::Recut(const std::vector<GameObject*>& cut, const std::vector<GameObject*>& made) {
    std::erase_if(pieces_, [&](const Piece& p) { return std::find(cut.begin(), cut.end(), p.object) != cut.end(); });
    for (GameObject* piece : made) pieces_.push_back(Track(piece));
    std::vector<size_t> homeless;
    // Actors that had no piece before the cut are not placed here; they stay on lookup by
    // position.
    for (size_t i = 0; i < actors_.size(); ++i)
        if (pieceOf_[i] && std::find(cut.begin(), cut.end(), pieceOf_[i]) != cut.end()) {
            pieceOf_[i] = nullptr;
            homeless.push_back(i);
        }
    if (homeless.empty()) return;
    for (GameObject* piece : made) {
        Outline outline(piece);
        for (size_t i : homeless)
            if (!pieceOf_[i] && outline.Holds(Where(actors_[i]))) pieceOf_[i] = piece;
    }
}

std::vector<GameObject*> BoardTracker::On(GameObject* piece) const {
    std::vector<GameObject*> out;
    std::optional<Outline> outline;  // only for actors on no piece
    for (size_t i = 0; i < actors_.size(); ++i) {
        if (pieceOf_[i] == piece) {
            out.push_back(actors_[i]);
        } else if (!pieceOf_[i]) {
            if (!outline) outline.emplace(piece);
            if (outline->Holds(Where(actors_[i]))) out.push_back(actors_[i]);
        }
    }
    return out;
}

std::vector<std::vector<GameObject*>> BoardTracker::Populations(const std::vector<GameObject*>& pieces) const {
    std::vector<std::vector<GameObject*>> out(pieces.size());
    for (size_t i = 0; i < actors_.size(); ++i) {
        if (pieceOf_[i]) {
            auto at = std::find(pieces.begin(), pieces.end(), pieceOf_[i]);
            // An actor riding a piece outside the given list is counted nowhere.
            if (at != pieces.end()) out[at - pieces.begin()].push_back(actors_[i]);
            continue;
        }
        // There is no break on a match: an actor without a piece is listed under each given piece
        // that holds it, so it may appear twice.
        for (size_t p = 0; p < pieces.size(); ++p)
            if (Outline(pieces[p]).Holds(Where(actors_[i]))) out[p].push_back(actors_[i]);
    }
    return out;
}

std::vector<GameObject*> BoardTracker::Pieces() const {
    std::vector<GameObject*> out;
    out.reserve(pieces_.size());
    for (auto& p : pieces_) out.push_back(p.object);
    return out;
}

std::vector<GameObject*> BoardTracker::PiecesNear(glm::vec2 a, glm::vec2 b) const {
    // The segment's box, a little larger so rounding never drops a piece it reaches.
    constexpr float kSlack = 1e-3f;
    glm::vec2 lo = glm::min(a, b) - kSlack, hi = glm::max(a, b) + kSlack;
    std::vector<GameObject*> out;
    const GameObject* parentSeen = nullptr;
    glm::mat3 parentWorld(1.f);
    for (auto& p : pieces_) {
        if (!p.hasOutline) {
            out.push_back(p.object);  // nothing known: let the slicer look
            continue;
        }
        // Neighbours in the list with the same parent reuse its matrix. A null parent is not
        // treated as seen, and gets the identity.
        if (p.object->parent() != parentSeen || !parentSeen) {
            parentSeen = p.object->parent();
            parentWorld = parentSeen ? parentSeen->WorldMatrix() : glm::mat3(1.f);
        }
        // The world box of the local box's corners holds the outline, however the piece is turned.
        glm::mat3 m = parentWorld * p.object->LocalMatrix();
        glm::vec2 wlo(std::numeric_limits<float>::max()), whi(-std::numeric_limits<float>::max());
        // All four corners are needed once a piece is turned. A box from (-1,-1) to (1,1) turned
        // by 45 degrees sends lo and hi to (0,-1.41) and (0,1.41), a box of no width; the other
        // two corners widen it to 1.41 on each side.
        for (glm::vec2 corner : {p.lo, p.hi, glm::vec2(p.lo.x, p.hi.y), glm::vec2(p.hi.x, p.lo.y)}) {
            glm::vec2 w(m * glm::vec3(corner, 1.f));
            wlo = glm::min(wlo, w);
            whi = glm::max(whi, w);
        }
        if (whi.x < lo.x || wlo.x > hi.x || whi.y < lo.y || wlo.y > hi.y) continue;
        out.push_back(p.object);
    }
    return out;
}

// The index is the place in pieces_, the order Pieces() returns, and must be below its size. The
// given matrix serves the polygon branch alone; the fallbacks ask the sprite or the object itself.
glm::vec2 BoardTracker::BoundsCentre(size_t i, const glm::mat3& parentWorld) const {
    const Piece& p = pieces_[i];
    if (p.renderer) return p.renderer->BoundsUnder(parentWorld * p.object->LocalMatrix()).center();
    if (auto* s = p.object->GetComponent<engine::SpriteRenderer>()) return s->bounds().center();
    return glm::vec2(p.object->WorldPosition());
}
