#pragma once
#include "engine/scene/Component.h"

namespace engine {

// Marks a piece the slicer may cut (it needs a polygon collider).
class Sliceable2D : public Component {
public:
    Component* CloneInto(GameObject& g) const override;
};

// The slicer's automatic collider generator: rebuilds a piece's collider from
// its renderer. Level layouts carry baked colliders and remove it at load.
class PolygonColliderGenerator : public Component {
public:
    void Start() override;
};

}  // namespace engine
