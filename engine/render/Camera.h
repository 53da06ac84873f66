#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace engine {

// Orthographic camera: `orthographicSize` is half the screen height in world units.
class Camera : public Component {
public:
    float orthographicSize = 6.4f;
    glm::vec4 backgroundColor{0.55f, 0.80f, 0.95f, 1.f};
    // A picture that fills the screen behind the world ("atlas/frame"), optional.
    std::string backgroundSprite;

    static Camera* main();
    void Awake() override;
    void OnDestroy() override;
    void Load(const Props& p) override;

    float PixelsPerUnit() const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec2 WorldToScreenPoint(glm::vec2 world) const;
};

}  // namespace engine
