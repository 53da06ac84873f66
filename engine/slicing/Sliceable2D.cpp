#include "engine/slicing/Sliceable2D.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"

namespace engine {

Component* Sliceable2D::CloneInto(GameObject& g) const { return g.AddComponent<Sliceable2D>(); }

void PolygonColliderGenerator::Start() {
    // Copies the drawn outline into the collider when the two differ.
    auto* r = gameObject()->GetComponent<PolygonRenderer>();
    auto* c = gameObject()->GetComponent<PolygonCollider2D>();
    if (!r || !c) return;
    const auto& pts = r->points();
    if (&pts != &c->points && pts != c->points) {
        c->points = pts;
        ++c->version;
    }
}

}  // namespace engine
