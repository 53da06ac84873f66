#pragma once
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class Collider2D : public Component {
public:
    glm::vec2 offset{0.f};
    void Awake() override;
    void OnDestroy() override;
    virtual bool OverlapPoint(glm::vec2 world) const = 0;
    // Distance from a along a->b to the first contact, or a negative value.
    // A segment starting inside the collider hits at distance 0.
    virtual float SegmentHit(glm::vec2 a, glm::vec2 b) const = 0;
    virtual Bounds2D WorldBounds() const = 0;
    static const std::vector<Collider2D*>& All();
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    void Load(const Props& p) override;
    Component* CloneInto(GameObject& g) const override;
    glm::vec2 WorldCentre() const;
    float WorldRadius() const;
    bool OverlapPoint(glm::vec2 world) const override;
    float SegmentHit(glm::vec2 a, glm::vec2 b) const override;
    Bounds2D WorldBounds() const override;
};

class PolygonCollider2D : public Collider2D {
public:
    std::vector<glm::vec2> points;  // local, counter-clockwise
    void Load(const Props& p) override;
    Component* CloneInto(GameObject& g) const override;
    std::vector<glm::vec2> WorldPoints() const;
    bool OverlapPoint(glm::vec2 world) const override;
    float SegmentHit(glm::vec2 a, glm::vec2 b) const override;
    Bounds2D WorldBounds() const override;
    size_t version = 0;  // bumped when the points change
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0.f};
    float distance = 0.f;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static int LayerMask(int layer) { return 1 << layer; }
    // First collider of the mask that the ray meets within `distance`.
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask);
    // 1 inside, 0 outside, -1 on the outline (exact, in fixed-point units).
    static int PointInPolygon(glm::vec2 p, const std::vector<glm::vec2>& polygon);
    static float DistanceToOutline(glm::vec2 p, const std::vector<glm::vec2>& polygon);
    static float SegmentPointDistance(glm::vec2 a, glm::vec2 b, glm::vec2 p);
};

}  // namespace engine
