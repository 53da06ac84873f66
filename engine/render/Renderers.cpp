/*
 * Draws one frame: the world first, then the interface. RenderFrame clears the output, paints the
 * background, gathers the active world renderers from the scene, sorts them and hands each the
 * same WorldView, which turns world points into output pixels; canvases and overlays follow on
 * top. A renderer takes its object's world matrix, transforms its local points and submits the
 * resulting shapes. Property lists name the settings that loading and copying share. Awake and
 * OnDestroy maintain a separate registry of renderers, which the frame itself does not read.
 */
#include "engine/render/Renderers.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/BackgroundPicture.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PropertyList.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A function-local static is built on first use, so the list exists whenever the first renderer
// registers.
std::vector<Renderer2D*>& Registry() {
    static std::vector<Renderer2D*> r;
    return r;
}

// rfind with position 0 can only match at the start, so these are prefix tests: "pig_big" gets the
// pig colour, while "carrot" must match in full. The first match wins, and other names turn grey.
glm::vec4 PlaceholderColour(const std::string& name) {
    if (name.rfind("wolf", 0) == 0) return {0.45f, 0.47f, 0.55f, 1.f};
    if (name.rfind("pig", 0) == 0) return {0.98f, 0.62f, 0.70f, 1.f};
    if (name.rfind("grass", 0) == 0) return {0.30f, 0.72f, 0.25f, 1.f};
    if (name.rfind("diamond", 0) == 0 || name == "carrot") return {0.30f, 0.85f, 0.98f, 1.f};
    if (name.rfind("toilet", 0) == 0) return {0.85f, 0.55f, 0.30f, 1.f};
    return {0.8f, 0.8f, 0.8f, 1.f};
}

void FillCircle(glm::vec2 c, float r, glm::vec4 col) {
    Mesh m;
    m.AddDisc(c, r, col);
    m.Draw();
}

}  // namespace

void Renderer2D::Awake() { Registry().push_back(this); }
// An override must still call this, or the registry would keep a pointer to a destroyed renderer.
void Renderer2D::OnDestroy() { Registry().erase(std::remove(Registry().begin(), Registry().end(), this), Registry().end()); }
const std::vector<Renderer2D*>& Renderer2D::All() { return Registry(); }

namespace {

// What a prefab sets and a copy keeps, per kind of renderer.
const PropertyList<SpriteRenderer>& SpriteProperties() {
    static const auto list = PropertyList<SpriteRenderer>()
                                 .Add("order", &Renderer2D::sortingOrder)
                                 .Add("color", &Renderer2D::color)
                                 .Add("atlas", &SpriteRenderer::atlas)
                                 .Add("sprite", &SpriteRenderer::sprite)
                                 .Add("flipX", &SpriteRenderer::flipX)
                                 .Add("placeholderRadius", &SpriteRenderer::placeholderRadius);
    return list;
}

// The outline itself is the piece's shape, not a setting: a copy takes its
// own from its collider.
const PropertyList<PolygonRenderer>& PolygonProperties() {
    static const auto list = PropertyList<PolygonRenderer>()
                                 .Add("order", &Renderer2D::sortingOrder)
                                 .Add("color", &Renderer2D::color)
                                 .Add("texture", &PolygonRenderer::texture)
                                 .Add("uvOrigin", &PolygonRenderer::uvOrigin)
                                 .Add("uvSize", &PolygonRenderer::uvSize)
                                 .Add("outlineColor", &PolygonRenderer::outlineColor)
                                 .Add("outlineWidth", &PolygonRenderer::outlineWidth);
    return list;
}

// A line's "color" is its gradient, one colour end to end; it draws untinted.
const PropertyList<LineRenderer>& LineProperties() {
    static const auto list = PropertyList<LineRenderer>()
                                 .Add("order", &Renderer2D::sortingOrder)
                                 .Add("width", &LineRenderer::width)
                                 .Add("roundCaps", &LineRenderer::roundCaps)
                                 .Custom(
                                     "color",
                                     [](LineRenderer& r, const Props& p) {
                                         // Without a "color" entry the gradient keeps its present
                                         // keys instead of falling back to the default given
                                         // below.
                                         if (!p.Has("color")) return;
                                         glm::vec4 c = p.Color("color", glm::vec4(0, 0, 0, 1));
                                         // Equal keys at 0 and 1 make Evaluate return the same
                                         // colour everywhere. The base color is left alone because
                                         // Draw multiplies it in, and setting both would apply the
                                         // colour twice.
                                         r.colorGradient.colorKeys = {{glm::vec3(c), 0.f}, {glm::vec3(c), 1.f}};
                                         r.colorGradient.alphaKeys = {{c.a, 0.f}, {c.a, 1.f}};
                                     },
                                     [](const LineRenderer& from, LineRenderer& to) { to.colorGradient = from.colorGradient; });
    return list;
}

}  // namespace

// --- SpriteRenderer ---------------------------------------------------------

void SpriteRenderer::Load(const Props& p) { SpriteProperties().Load(*this, p); }

Component* SpriteRenderer::CloneInto(GameObject& g) const {
    auto* s = g.AddComponent<SpriteRenderer>();
    SpriteProperties().Copy(*this, *s);
    return s;
}

void SpriteRenderer::SetSprite(const std::string& a, const std::string& f) {
    atlas = a;
    sprite = f;
}

// Looks the sprite up again only when atlas, frame or graphics generation changes. A failed lookup
// is cached too, so a missing frame is not searched for on every draw.
const Sprite* SpriteRenderer::Resolve() {
    // Sprites go with the renderer when it is made again (a resized offscreen output).
    std::string key = atlas + "|" + sprite + "|" + std::to_string(Graphics::Get().generation());
    if (key != cachedKey_) {
        cachedKey_ = key;
        // A bare atlas name gets the default folder in front; a name with a slash is used as a
        // full path.
        std::string path = atlas.find('/') == std::string::npos ? "Vorpane/" + atlas : atlas;
        cached_ = Graphics::Get().GetSprite(path, sprite);
    }
    return cached_;
}

void SpriteRenderer::Draw(const WorldView& view) {
    if (sprite.empty()) return;
    glm::mat3 m = gameObject()->WorldMatrix();
    const Sprite* s = Resolve();
    if (!s) {
        glm::vec3 c = m * glm::vec3(0, 0, 1);
        // The length of the matrix's first column is the scale along local x, whatever the
        // rotation, so the placeholder grows with its object.
        float scale = std::hypot(m[0][0], m[0][1]);
        FillCircle(view.ToOutput({c.x, c.y}), placeholderRadius * scale * view.ppu, PlaceholderColour(sprite) * color);
        return;
    }
    float w = s->w / s->pixelsPerUnit, h = s->h / s->pixelsPerUnit;
    // The pivot is a fraction of the sprite's size and lands on the local origin: 200 pixels at
    // 100 per unit are 2 units wide, and a pivot x of 0.5 gives x from -1 to 1.
    float x0 = -s->pivot.x * w, x1 = x0 + w, y0 = -s->pivot.y * h, y1 = y0 + h;
    // Order is top left, top right, bottom right, bottom left with y up; the texture rectangle
    // below is passed to match these corners.
    glm::vec2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    glm::vec2 out[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec3 p = m * glm::vec3(local[i], 1.f);
        out[i] = view.ToOutput({p.x, p.y});
    }
    glm::ivec2 ts = Graphics::Get().TextureSize(s->texture);
    // Pixel rectangle to texture fractions: x 64 and width 32 in a 256 wide texture give 0.25 to
    // 0.375.
    glm::vec4 uv{static_cast<float>(s->x) / ts.x, static_cast<float>(s->y) / ts.y,
                 static_cast<float>(s->x + s->w) / ts.x, static_cast<float>(s->y + s->h) / ts.y};
    // Mirrors only the picture; the quad stays where the pivot put it, so an off-centre pivot does
    // not move the sprite.
    if (flipX) std::swap(uv.x, uv.z);
    Graphics::Get().DrawQuad(s->texture, out, uv, color);
}

Bounds2D SpriteRenderer::bounds() const {
    glm::vec3 p = gameObject()->WorldPosition();
    float r = placeholderRadius;
    return {{p.x - r, p.y - r}, {p.x + r, p.y + r}, true};
}

// --- PolygonRenderer --------------------------------------------------------

void PolygonRenderer::Load(const Props& p) {
    PolygonProperties().Load(*this, p);
    // Points given here become the renderer's own and take the place of the collider's.
    if (p.Has("points")) SetPoints(p.Points("points"));
}

void PolygonRenderer::CopySettingsTo(PolygonRenderer& r) const { PolygonProperties().Copy(*this, r); }

Component* PolygonRenderer::CloneInto(GameObject& g) const {
    auto* r = g.AddComponent<PolygonRenderer>();
    CopySettingsTo(*r);
    return r;
}

// From here on the collider's shape is ignored. Draw uses version 0 for own points, so the cache
// mark must be reset to a value that differs from it, or the old triangles would be kept for the
// new points.
void PolygonRenderer::SetPoints(std::vector<glm::vec2> pts) {
    points_ = std::move(pts);
    ownPoints_ = true;
    cachedFor_ = static_cast<size_t>(-1);
}

void PolygonRenderer::OnDestroy() {
    // Gives the image back as soon as the component is destroyed; the destructor's own release
    // then finds nothing to do.
    image_.Release();
    Renderer2D::OnDestroy();
}

// Returns a reference to the live list, not a copy, so it follows later changes to the collider or
// to the own points. With neither, the list is empty and Draw stops early.
const std::vector<glm::vec2>& PolygonRenderer::points() const {
    if (!ownPoints_)
        if (auto* c = gameObject()->GetComponent<PolygonCollider2D>()) return c->points;
    return points_;
}

void PolygonRenderer::Draw(const WorldView& view) {
    const auto& pts = points();
    if (pts.size() < 3) return;
    // The collider needs no null check: without own points points_ stays empty, so three or more
    // corners can only have come from a collider.
    size_t version = ownPoints_ ? 0 : gameObject()->GetComponent<PolygonCollider2D>()->version;
    // Triangles index local points, so moving, turning or zooming reuses them; only a new shape
    // version cuts them again. An empty result is tried again on the next draw.
    if (cachedFor_ != version || triangles_.empty()) {
        triangles_ = Triangulate(pts);
        cachedFor_ = version;
    }
    glm::mat3 m = gameObject()->WorldMatrix();
    Texture* tex = texture.empty() ? nullptr : Graphics::Get().LoadTexture(texture);
    std::vector<Vertex> verts;
    verts.reserve(pts.size());
    std::vector<glm::vec2> out(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        glm::vec3 w = m * glm::vec3(pts[i], 1.f);
        out[i] = view.ToOutput({w.x, w.y});
        // With the default map the point (-4, 5) gives (0, 0) and the point (0, 0) gives (0.5,
        // 0.5); the negative y size makes v grow downwards. Local points are used, so the texture
        // moves and turns with the piece.
        glm::vec2 uv = (pts[i] - uvOrigin) / uvSize;
        verts.push_back({out[i], tex ? color : color * glm::vec4(0.55f, 0.78f, 0.35f, 1.f), uv});
    }
    // World units to output pixels: a width of 0.06 at 100 pixels per unit is 6 pixels. A negative
    // width counts as no outline.
    float w = std::max(0.f, outlineWidth * view.ppu);
    // An opaque piece is kept as an image; anything see-through is drawn as is.
    bool opaque = verts[0].color.a >= 1.f && (w == 0.f || outlineColor.a >= 1.f) &&
                  (!tex || Graphics::Get().TextureOpaque(tex));
    // The tint is passed separately and the vertices are still untinted here, so a tint change
    // leaves the kept image matching.
    if (opaque && keepImage && image_.Draw(tex, verts, triangles_, outlineColor, w, tint)) return;
    // Reached when the piece is see-through, keepImage is off or the image could not be made; a
    // leftover image would only hold memory.
    image_.Release();
    // The direct path has no image copy to carry the tint, so it goes into the fill here and into
    // the outline below.
    for (auto& v : verts) v.color *= tint;
    Graphics::Get().DrawTriangles(tex, verts, triangles_);
    if (w > 0.f) {
        Mesh outline;
        outline.AddOutline(out, w, outlineColor * tint);
        outline.Draw();
    }
}

Bounds2D PolygonRenderer::bounds() const { return BoundsUnder(gameObject()->WorldMatrix()); }

Bounds2D PolygonRenderer::BoundsUnder(const glm::mat3& m) const {
    const auto& pts = points();
    Bounds2D b;
    // The box keeps valid = false, which tells callers that its zero corners mean nothing.
    if (pts.empty()) return b;
    // The first two columns hold rotation and scale; when they are exactly the identity, only the
    // translation in the third is left to add.
    if (m[0] == glm::vec3(1.f, 0.f, 0.f) && m[1] == glm::vec3(0.f, 1.f, 0.f)) {
        // Only moved (the usual ground piece): the box moves with it, to the same floats.
        b.min = b.max = pts[0];
        for (auto& p : pts) {
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
        glm::vec2 t(m[2]);
        b.min += t;
        b.max += t;
        b.valid = true;
        return b;
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        glm::vec3 w = m * glm::vec3(pts[i], 1.f);
        glm::vec2 p{w.x, w.y};
        // The first point seeds the box; starting from the default zeros would stretch it to the
        // world origin.
        b.min = i == 0 ? p : glm::min(b.min, p);
        b.max = i == 0 ? p : glm::max(b.max, p);
    }
    b.valid = true;
    return b;
}

// --- LineRenderer -----------------------------------------------------------

glm::vec4 Gradient::Evaluate(float t) const {
    // Finds the pair of neighbouring keys around t and lets `get` blend them, so colour and alpha
    // share one search. Keys must be sorted by time. With keys at 0.2 and 0.8, t = 0.35 gives f =
    // 0.15 / 0.6 = 0.25. A t before the first key is clamped to that key, one past the last
    // returns the last, and two keys at the same time give f = 0 instead of a division by zero.
    auto lerpKeys = [&](auto& keys, auto get) {
        if (keys.empty()) return get(keys, 0, 0, 0.f);
        for (size_t i = 0; i + 1 < keys.size(); ++i)
            if (t <= keys[i + 1].time) {
                float span = keys[i + 1].time - keys[i].time;
                float f = span <= 0.f ? 0.f : (t - keys[i].time) / span;
                return get(keys, i, i + 1, std::clamp(f, 0.f, 1.f));
            }
        return get(keys, keys.size() - 1, keys.size() - 1, 0.f);
    };
    // No colour keys means white and no alpha keys means opaque, so an empty gradient leaves the
    // renderer's color unchanged.
    glm::vec3 c = colorKeys.empty()
                      ? glm::vec3(1.f)
                      : lerpKeys(colorKeys, [](auto& k, size_t a, size_t b, float f) {
                            return k[a].color + (k[b].color - k[a].color) * f;
                        });
    float a = alphaKeys.empty() ? 1.f
                                : lerpKeys(alphaKeys, [](auto& k, size_t i, size_t j, float f) {
                                      return k[i].alpha + (k[j].alpha - k[i].alpha) * f;
                                  });
    return {c, a};
}

void LineRenderer::Load(const Props& p) { LineProperties().Load(*this, p); }

void LineRenderer::Draw(const WorldView& view) {
    // Two points are the least that make a segment, and this also keeps the divisor out.size() - 1
    // below from being zero.
    if (positions.size() < 2) return;
    glm::mat3 m = gameObject()->WorldMatrix();
    std::vector<glm::vec2> out;
    for (auto& p : positions) {
        glm::vec3 w = m * glm::vec3(p.x, p.y, 1.f);
        out.push_back(view.ToOutput({w.x, w.y}));
    }
    float w = width * view.ppu;
    Mesh mesh;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        // The gradient runs by point index, not by distance: five points sit at 0, 0.25, 0.5, 0.75
        // and 1 however long the segments between them are.
        float t0 = static_cast<float>(i) / (out.size() - 1), t1 = static_cast<float>(i + 1) / (out.size() - 1);
        mesh.AddThickSegment(out[i], out[i + 1], w, colorGradient.Evaluate(t0) * color, colorGradient.Evaluate(t1) * color);
    }
    mesh.Draw();
    // Discs go on the two ends only, in the gradient's end colours, each with half the line's
    // width as radius. Inner corners get none.
    if (roundCaps) {
        FillCircle(out.front(), w * 0.5f, colorGradient.Evaluate(0.f) * color);
        FillCircle(out.back(), w * 0.5f, colorGradient.Evaluate(1.f) * color);
    }
}

// Boxes the points themselves, without the line's width; with no positions the result stays
// invalid.
Bounds2D LineRenderer::bounds() const {
    Bounds2D b;
    for (size_t i = 0; i < positions.size(); ++i) {
        glm::vec2 p = gameObject()->TransformPoint({positions[i].x, positions[i].y});
        b.min = i == 0 ? p : glm::min(b.min, p);
        b.max = i == 0 ? p : glm::max(b.max, p);
        b.valid = true;
    }
    return b;
}

// --- RenderSystem -----------------------------------------------------------

namespace {

// Draws an object before its children, so children appear on top of it. An inactive object hides
// its whole subtree, whereas a disabled graphic is skipped alone and its children are still
// visited.
void DrawCanvasTree(GameObject& g) {
    if (!g.activeSelf()) return;
    for (auto& c : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled && !gr->IsDestroyRequested()) gr->DrawUI();
    if (auto* w = g.GetComponent<UIWorldView>(); w && w->enabled) {
        w->DrawWorld();
        return;  // what lies under it is world, drawn by the view
    }
    for (auto& ch : g.children()) DrawCanvasTree(*ch);
}

// The walk starts at the object itself, so one that carries the Canvas counts too. RenderFrame
// uses this to leave such renderers out of the main camera's world pass.
bool UnderCanvas(const GameObject& g) {
    for (const GameObject* p = &g; p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

void RenderSystem::RenderFrame(bool present) {
    auto& gfx = Graphics::Get();
    if (!gfx.ready()) return;
    gfx.NextFrame();
    gfx.BeginFrame();
    Camera* cam = Camera::main();
    glm::vec4 bg = cam ? cam->backgroundColor : glm::vec4(0.2f, 0.2f, 0.25f, 1.f);
    gfx.Clear({0.08f, 0.08f, 0.1f, 1.f}, bg);
    glm::vec2 tl{static_cast<float>(Screen::viewportX()), static_cast<float>(Screen::viewportY())};
    glm::vec2 viewport{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Sprite* picture = nullptr;
    if (cam && !cam->backgroundSprite.empty()) {
        // Splits at the first slash: "Sky/day" is frame "day" of atlas "Sky", while a plain "day"
        // is looked up in the "UI" atlas.
        auto slash = cam->backgroundSprite.find('/');
        std::string atlas = slash == std::string::npos ? "UI" : cam->backgroundSprite.substr(0, slash);
        std::string frame = slash == std::string::npos ? cam->backgroundSprite : cam->backgroundSprite.substr(slash + 1);
        picture = gfx.GetSprite("Vorpane/" + atlas, frame);
    }
    // A missing or zero-sized picture falls through to the plain colour fill.
    if (picture && picture->w > 0 && picture->h > 0) {
        // The picture is the back of the frame and replaces the colour: no fill under it.
        static BackgroundPicture background;
        background.Draw(*picture, tl, viewport);
    } else {
        gfx.FillRect(tl, viewport, bg);
    }
    // Without a main camera the world is skipped, but canvases and overlays are still drawn.
    if (cam) {
        WorldView view;
        glm::vec3 cp = cam->gameObject()->WorldPosition();
        view.camera = {cp.x, cp.y};
        view.ppu = cam->PixelsPerUnit();
        // The viewport may start away from the output's corner: an x of 100 and a width of 800 put
        // the centre at 500.
        view.centre = {Screen::viewportX() + Screen::width() * 0.5f, Screen::viewportY() + Screen::height() * 0.5f};
        // Scene order decides ties, so collect by walking the scene.
        std::vector<std::pair<Renderer2D*, int>> list;
        int index = 0;
        SceneManager::Get().ForEachLoadedObject([&](GameObject& g) {
            for (auto& c : g.components())
                if (auto* r = dynamic_cast<Renderer2D*>(c.get()))
                    if (r->IsActiveAndEnabled() && !UnderCanvas(g)) list.emplace_back(r, index++);
        });
        // The sort must be stable, since renderers with equal sortingOrder have to stay in the
        // order they were collected.
        std::stable_sort(list.begin(), list.end(),
                         [](auto& a, auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
        for (auto& [r, i] : list) r->Draw(view);
    }
    // Canvases draw after the world, in scene order.
    SceneManager::Get().ForEachLoadedObject([&](GameObject& g) {
        // The hierarchy check covers the canvas's ancestors, which DrawCanvasTree never looks at
        // because it only walks downwards.
        if (g.GetComponent<Canvas>() && g.activeInHierarchy()) DrawCanvasTree(g);
    });
    for (OverlayLayer* layer : EventSystem::Overlays()) layer->DrawOverlay();
    gfx.EndFrame(present);
}

}  // namespace engine
