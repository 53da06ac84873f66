#pragma once
#include "engine/render/Graphics.h"
#include "engine/render/PolygonImage.h"
#include "engine/scene/Component.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {

// Maps world points to output pixels for the current camera.
struct WorldView {
    glm::vec2 camera{0.f};
    float ppu = 100.f;
    glm::vec2 centre{0.f};  // output pixel of the viewport centre
    // World points are first taken into this space (a preview inside a control).
    glm::mat3 relative{1.f};
    bool hasRelative = false;
    glm::vec2 ToOutput(glm::vec2 w) const {
        if (hasRelative) {
            glm::vec3 r = relative * glm::vec3(w, 1.f);
            w = {r.x, r.y};
        }
        return {centre.x + (w.x - camera.x) * ppu, centre.y - (w.y - camera.y) * ppu};
    }
};

struct Bounds2D {
    glm::vec2 min{0.f}, max{0.f};
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool valid = false;
};

// Anything drawn in world space, in `sortingOrder`, then in scene order.
class Renderer2D : public Component {
public:
    int sortingOrder = 0;
    glm::vec4 color{1.f};
    void Awake() override;
    void OnDestroy() override;
    virtual void Draw(const WorldView& view) = 0;
    virtual Bounds2D bounds() const = 0;
    static const std::vector<Renderer2D*>& All();
};

// A sprite of an atlas, sized by the sprite's pixels per unit. A missing frame
// draws a round placeholder so a level stays readable.
class SpriteRenderer : public Renderer2D {
public:
    std::string atlas = "UI";
    std::string sprite;
    bool flipX = false;
    float placeholderRadius = 0.35f;
    void Load(const Props& p) override;
    Component* CloneInto(GameObject& g) const override;
    void Draw(const WorldView& view) override;
    Bounds2D bounds() const override;
    void SetSprite(const std::string& atlasName, const std::string& frame);

private:
    const Sprite* Resolve();
    const Sprite* cached_ = nullptr;
    std::string cachedKey_;
};

// A filled polygon with a texture that stays put on the piece however it is
// cut: texture coordinates come from a fixed map of local points, set once.
class PolygonRenderer : public Renderer2D {
public:
    std::string texture;
    // Texture rectangle in local units: uv = (p - uvOrigin) / uvSize, v downwards.
    glm::vec2 uvOrigin{-4.f, 5.f};
    glm::vec2 uvSize{8.f, -10.f};
    glm::vec4 outlineColor{0.30f, 0.22f, 0.12f, 1.f};
    float outlineWidth = 0.06f;
    // Kept as an image between changes (drawn afresh every frame when off).
    bool keepImage = true;
    // Multiplied into the drawn piece (a mark), applied as its kept image is
    // copied, so changing it does not draw the piece again.
    glm::vec4 tint{1.f};
    void Load(const Props& p) override;
    void OnDestroy() override;
    Component* CloneInto(GameObject& g) const override;
    void Draw(const WorldView& view) override;
    Bounds2D bounds() const override;
    // The same under a given world matrix (the object's own, made by the caller once for many).
    Bounds2D BoundsUnder(const glm::mat3& world) const;
    // Points come from the object's polygon collider unless set here.
    void SetPoints(std::vector<glm::vec2> pts);
    const std::vector<glm::vec2>& points() const;
    int imageRedraws() const { return image_.redraws(); }

protected:
    // Settings a cut piece inherits (texture placement, outline, order, colour).
    void CopySettingsTo(PolygonRenderer& r) const;

private:
    std::vector<glm::vec2> points_;
    std::vector<int> triangles_;
    bool ownPoints_ = false;
    size_t cachedFor_ = static_cast<size_t>(-1);
    PolygonImage image_;
};

struct GradientColorKey {
    glm::vec3 color{0.f};
    float time = 0.f;
};
struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};
struct Gradient {
    std::vector<GradientColorKey> colorKeys{{glm::vec3(0.f), 0.f}, {glm::vec3(0.f), 1.f}};
    std::vector<GradientAlphaKey> alphaKeys{{1.f, 0.f}, {1.f, 1.f}};
    glm::vec4 Evaluate(float t) const;
};

// A polyline of a fixed width with a colour gradient along it.
class LineRenderer : public Renderer2D {
public:
    std::vector<glm::vec3> positions;
    float width = 0.08f;
    bool roundCaps = true;
    Gradient colorGradient;
    void Load(const Props& p) override;
    void Draw(const WorldView& view) override;
    Bounds2D bounds() const override;
    void SetPositions(std::vector<glm::vec3> p) { positions = std::move(p); }
};

// Draws one frame: the world through the main camera, then every canvas.
class RenderSystem {
public:
    static void RenderFrame(bool present = true);
};

}  // namespace engine
