/*
 * Lays out, draws and drives the game's 2D interface. UIRect::Of derives each rectangle from its
 * parents on every call, and both the DrawUI methods and the hit tests use it, so what is drawn
 * and what is pressed agree. Canvas converts between canvas units, output pixels and pointer
 * positions. EventSystem walks the controls in one fixed order, in which a later hit lies on top,
 * and remembers the pressed button, pressed overlay and focused field between calls. Overlay
 * layers are asked before scene controls.
 */
#include "engine/ui/UI.h"

#include "engine/app/FaultGuard.h"
#include "engine/i18n/Localization.h"

#include "engine/input/Input.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <functional>
#include <cmath>

namespace engine {

// --- Layout -----------------------------------------------------------------

void UIRect::Load(const Props& p) {
    size = p.Vec2("size", size);
    anchor = p.Vec2("anchor", anchor);
    stretch = p.Bool("stretch", stretch);
}

// Recurses up to the nearest canvas or root, which takes the full canvas size and ignores its own
// position and scale. With a parent 400 wide at scale 2, anchor.x 0.5 and local x 10, the centre
// lies (0.5 * 400 / 2 + 10) * 2 = 220 right of the parent's centre: its edge plus 20.
UIRect::Rect UIRect::Of(const GameObject& g) {
    if (g.GetComponent<Canvas>() || !g.parent()) {
        Rect r;
        r.size = Canvas::Size();
        return r;
    }
    Rect parent = Of(*g.parent());
    Rect r;
    const UIRect* own = g.GetComponent<UIRect>();
    glm::vec2 anchorOffset = own ? own->anchor * parent.size / parent.scale : glm::vec2(0.f);
    r.scale = parent.scale * g.localScale.x;
    r.centre = parent.centre + (anchorOffset + glm::vec2(g.localPosition.x, g.localPosition.y)) * parent.scale;
    // Without a UIRect, or with stretch set, the object takes its parent's size times its own
    // scale. Only localScale.x counts, so scaling is uniform.
    r.size = own && !own->stretch ? own->size * r.scale : parent.size / parent.scale * r.scale;
    return r;
}

// Output pixels per canvas unit. The canvas width is fixed at kReferenceWidth, and the height in
// units follows from the screen's shape.
float Canvas::Scale() { return Screen::width() / kReferenceWidth; }
glm::vec2 Canvas::Size() { return {kReferenceWidth, Screen::height() / Scale()}; }

// Canvas coordinates start at the screen's centre with y up, while output y runs down, hence the
// minus sign.
glm::vec2 Canvas::ToOutput(glm::vec2 c) {
    float s = Scale();
    return {Screen::viewportX() + Screen::width() * 0.5f + c.x * s, Screen::viewportY() + Screen::height() * 0.5f - c.y * s};
}

// Pointer positions are taken as y-up and without the viewport offset, so unlike ToOutput nothing
// is flipped or shifted here.
glm::vec2 Canvas::FromScreen(glm::vec2 screen) {
    float s = Scale();
    return {(screen.x - Screen::width() * 0.5f) / s, (screen.y - Screen::height() * 0.5f) / s};
}

Canvas* Canvas::Find() {
    // The scene's active object named "Canvas", else its first active canvas.
    Canvas* named = nullptr;
    Canvas* first = nullptr;
    if (auto* sc = SceneManager::Get().current()) {
        std::function<void(GameObject&)> walk = [&](GameObject& g) {
            // Returning here skips the whole subtree, so a canvas under an inactive parent is not
            // found. Once the named canvas is found, the rest of the walk ends quickly.
            if (named || !g.activeSelf() || g.IsDestroyRequested()) return;
            if (auto* c = g.GetComponent<Canvas>()) {
                if (g.name == "Canvas") named = c;
                if (!first) first = c;
            }
            for (auto& ch : g.children()) walk(*ch);
        };
        for (auto& r : sc->roots()) walk(*r);
    }
    return named ? named : first;
}

void Graphic::LoadCommon(const Props& p) {
    color = p.Color("color", color);
    raycastTarget = p.Bool("raycastTarget", raycastTarget);
}

// --- Image ------------------------------------------------------------------

void Image::Load(const Props& p) {
    LoadCommon(p);
    atlas = p.String("atlas", atlas);
    sprite = p.String("sprite", sprite);
    // Unlike the other settings, the type does not keep its current value: a missing or unknown
    // word gives Simple.
    std::string t = p.String("type", "simple");
    type = t == "sliced" ? ImageType::Sliced : t == "filled" ? ImageType::Filled : ImageType::Simple;
    fillAmount = p.Float("fillAmount", fillAmount);
    preserveAspect = p.Bool("preserveAspect", preserveAspect);
}

void Image::SetSprite(const std::string& a, const std::string& f) {
    atlas = a;
    sprite = f;
}

namespace {

// An atlas name without a slash gets the default folder put in front; one with a slash is used as
// a full path.
const Sprite* Lookup(const std::string& atlas, const std::string& sprite) {
    if (sprite.empty()) return nullptr;
    std::string path = atlas.find('/') == std::string::npos ? "Vorpane/" + atlas : atlas;
    return Graphics::Get().GetSprite(path, sprite);
}

void DrawRectUV(Texture* tex, glm::vec2 tl, glm::vec2 br, glm::vec4 uv, glm::vec4 col) {
    glm::vec2 c[4] = {tl, {br.x, tl.y}, br, {tl.x, br.y}};
    Graphics::Get().DrawQuad(tex, c, uv, col);
}

}  // namespace

void Image::DrawUI() {
    UIRect::Rect r = UIRect::Of(*gameObject());
    float s = Canvas::Scale();
    glm::vec2 centre = Canvas::ToOutput(r.centre);
    glm::vec2 half = r.size * s * 0.5f;
    const glm::vec4 color = this->color * Button::TintFor(*gameObject());
    const Sprite* sp = Lookup(atlas, sprite);
    if (!sp) {
        // An empty name or "white" means a plain coloured rectangle. Any other name that finds no
        // sprite draws nothing.
        if (sprite.empty() || sprite == "white") Graphics::Get().FillRect(centre - half, half * 2.f, color);
        return;
    }
    glm::ivec2 ts = Graphics::Get().TextureSize(sp->texture);
    auto U = [&](float px) { return px / ts.x; };
    auto V = [&](float py) { return py / ts.y; };
    if (preserveAspect && sp->w > 0 && sp->h > 0) {
        float aspect = static_cast<float>(sp->w) / sp->h;
        if (half.x / half.y > aspect) half.x = half.y * aspect;
        else half.y = half.x / aspect;
    }
    glm::vec2 tl = centre - half, br = centre + half;
    if (type == ImageType::Filled) {
        // The rectangle and the texture range are cut by the same fraction, so the picture is
        // revealed from the left and not squeezed: 0.25 of a 200 pixel image shows its left
        // quarter, 50 pixels wide.
        float f = std::clamp(fillAmount, 0.f, 1.f);
        br.x = tl.x + (br.x - tl.x) * f;
        DrawRectUV(sp->texture, tl, br, {U(sp->x), V(sp->y), U(sp->x + sp->w * f), V(sp->y + sp->h)}, color);
        return;
    }
    if (type != ImageType::Sliced || !sp->HasBorder()) {
        DrawRectUV(sp->texture, tl, br, {U(sp->x), V(sp->y), U(sp->x + sp->w), V(sp->y + sp->h)}, color);
        return;
    }
    // Nine slices: corners keep their size (in canvas units), edges stretch.
    float bl = sp->border.x, bb = sp->border.y, brd = sp->border.z, bt = sp->border.w;
    // Shrinks the corners when the rectangle is too small for them: borders of 20 + 20 pixels in a
    // width of 30 give k = 0.75, so each becomes 15. The lower bound of 1 avoids dividing by zero
    // when an axis has no border.
    float k = std::min({1.f, (br.x - tl.x) / std::max(1.f, (bl + brd) * s), (br.y - tl.y) / std::max(1.f, (bt + bb) * s)});
    // Edges on whole output pixels: slices that meet share a pixel edge, so no
    // seam of the picture beneath shows between them at any scale.
    float xs[4] = {std::round(tl.x), std::round(tl.x + bl * s * k), std::round(br.x - brd * s * k), std::round(br.x)};
    float ys[4] = {std::round(tl.y), std::round(tl.y + bt * s * k), std::round(br.y - bb * s * k), std::round(br.y)};
    // The texture cuts ignore k: a shrunken corner still shows its whole border area.
    float us[4] = {U(sp->x), U(sp->x + bl), U(sp->x + sp->w - brd), U(sp->x + sp->w)};
    float vs[4] = {V(sp->y), V(sp->y + bt), V(sp->y + sp->h - bb), V(sp->y + sp->h)};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            DrawRectUV(sp->texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, color);
}

// --- Label ------------------------------------------------------------------

void Label::Load(const Props& p) {
    LoadCommon(p);
    text = p.String("text", text);
    key = p.String("key", key);
    // A localization key wins over literal text. It is resolved here, so text holds the result
    // until something sets it again.
    if (!key.empty()) text = Localization::Format(key, p.Strings("args"));
    fontSize = p.Float("fontSize", fontSize);
    bold = p.Bool("bold", bold);
    wrap = p.Bool("wrap", wrap);
    outline = p.Float("outline", outline);
    std::string a = p.String("align", "center");
    align = a == "left" ? TextAlign::Left : a == "right" ? TextAlign::Right : TextAlign::Center;
    // Read a second time because LoadCommon falls back to the current value; a label takes presses
    // only when its data asks for it.
    raycastTarget = p.Bool("raycastTarget", false);
}

void Label::DrawUI() {
    if (text.empty()) return;
    UIRect::Rect r = UIRect::Of(*gameObject());
    float s = Canvas::Scale();
    // The text is rendered at its final pixel size, not stretched afterwards, and never below one
    // pixel.
    int px = std::max(1, static_cast<int>(std::lround(fontSize * r.scale * s)));
    int wrapPx = wrap ? std::max(1, static_cast<int>(r.size.x * s)) : 0;
    const glm::vec4 color = this->color * Button::TintFor(*gameObject());
    auto img = Graphics::Get().RenderText(text, px, color, bold, wrapPx, align, outline * r.scale * s);
    if (!img.texture) return;
    glm::vec2 centre = Canvas::ToOutput(r.centre);
    float halfW = r.size.x * s * 0.5f;
    // The left and right cases line the picture up with the rectangle's edges; text wider than the
    // rectangle runs over the far side. Vertically it is centred in every case.
    float x = align == TextAlign::Left ? centre.x - halfW : align == TextAlign::Right ? centre.x + halfW - img.w : centre.x - img.w * 0.5f;
    float y = centre.y - img.h * 0.5f;
    // The colour already went into RenderText, so the quad is white and carries only the alpha.
    DrawRectUV(img.texture, {x, y}, {x + img.w, y + img.h}, {0, 0, 1, 1}, {1, 1, 1, color.a});
}

// --- Button -----------------------------------------------------------------

void Button::Load(const Props& p) { interactable = p.Bool("interactable", interactable); }

// Looks through the object and all its ancestors, so a label or icon greys out with the button
// that contains it. An interactable button in between does not stop the search, and a button
// component that is switched off is ignored.
glm::vec4 Button::TintFor(const GameObject& g) {
    for (const GameObject* at = &g; at; at = at->parent())
        if (auto* b = at->GetComponent<Button>(); b && !b->interactable && b->enabled) return kDisabledTint;
    return glm::vec4(1.f);
}

void Button::Click() {
    if (interactable && onClick && IsActiveAndEnabled()) {
        auto action = onClick;  // the handler may replace or destroy this button
        // Copied before the call as well, because the report below may be needed after the object
        // is gone.
        std::string name = gameObject() ? gameObject()->name : std::string("?");
        try {
            action();
        } catch (const std::exception& e) {
            FaultGuard::Report("button \"" + name + "\"", e);
        }
    }
}

// --- InputField -------------------------------------------------------------

void InputField::Load(const Props& p) {
    LoadCommon(p);
    text = p.String("text", text);
    fontSize = p.Float("fontSize", fontSize);
}

// Typing and Backspace both come through here. The callback runs even when the new text equals the
// old; assigning text directly skips it.
void InputField::SetTextAndNotify(const std::string& t) {
    text = t;
    if (onValueChanged) onValueChanged(text);
}

void InputField::DrawUI() {
    UIRect::Rect r = UIRect::Of(*gameObject());
    float s = Canvas::Scale();
    glm::vec2 centre = Canvas::ToOutput(r.centre);
    glm::vec2 half = r.size * s * 0.5f;
    Graphics::Get().FillRect(centre - half, half * 2.f, focused ? glm::vec4(1, 1, 0.9f, 1) : color);
    int px = std::max(1, static_cast<int>(std::lround(fontSize * r.scale * s)));
    // A space stands in for empty text, so RenderText is not handed an empty string.
    auto img = Graphics::Get().RenderText(text.empty() ? " " : text, px, {0.1f, 0.1f, 0.1f, 1}, false, 0, TextAlign::Center, 0);
    if (img.texture)
        DrawRectUV(img.texture, {centre.x - img.w * 0.5f, centre.y - img.h * 0.5f},
                   {centre.x + img.w * 0.5f, centre.y + img.h * 0.5f}, {0, 0, 1, 1}, {1, 1, 1, 1});
}

// --- UIWorldView ------------------------------------------------------------

void UIWorldView::Load(const Props& p) {
    unitsPerWorldUnit = p.Float("unitsPerWorldUnit", unitsPerWorldUnit);
    clip = p.Bool("clip", clip);
}

void UIWorldView::DrawWorld() {
    UIRect::Rect r = UIRect::Of(*gameObject());
    float s = Canvas::Scale();
    WorldView view;
    view.centre = Canvas::ToOutput(r.centre);
    view.ppu = unitsPerWorldUnit * s;
    // Undoing the object's own world matrix draws its descendants relative to it, so where the
    // view sits in the world does not move its contents.
    view.relative = glm::inverse(gameObject()->WorldMatrix());
    view.hasRelative = true;
    std::vector<Renderer2D*> list;
    gameObject()->ForEachDescendant([&](GameObject& g) {
        for (auto& c : g.components())
            if (auto* rd = dynamic_cast<Renderer2D*>(c.get()); rd && rd->IsActiveAndEnabled()) list.push_back(rd);
    });
    // The sort must be stable: renderers with equal sortingOrder keep the order in which the walk
    // met them.
    std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    auto& gfx = Graphics::Get();
    if (clip) gfx.SetClip(view.centre - r.size * s * 0.5f, r.size * s);
    for (auto* rd : list) rd->Draw(view);
    if (clip) gfx.SetClip({0, 0}, {0, 0});
}

// --- Event system -----------------------------------------------------------

namespace {

// Visits the active controls of the current scene's canvases in draw order.
template <class Fn>
void ForEachControl(Fn fn) {
    // Everything under a canvas, wherever the canvas sits in the scene.
    std::function<void(GameObject&, bool)> walk = [&](GameObject& g, bool onCanvas) {
        if (!g.activeSelf() || g.IsDestroyRequested()) return;
        // Once a canvas has been met, everything below it counts as a control, the canvas object
        // included.
        onCanvas = onCanvas || g.GetComponent<Canvas>() != nullptr;
        if (onCanvas) fn(g);
        for (auto& c : g.children()) walk(*c, onCanvas);
    };
    // The persistent scene goes first, so where controls overlap, one in the current scene wins in
    // the lookups that keep the last hit.
    for (Scene* s : {&SceneManager::Get().persistent(), SceneManager::Get().current()})
        if (s)
            for (auto& r : s->roots()) walk(*r, false);
}

Ref<Button> pressedButton;
Ref<InputField> focusedField;

std::vector<OverlayLayer*>& OverlayList() {
    static std::vector<OverlayLayer*> list;
    return list;
}
// A plain pointer, unlike the two Refs above, so RemoveOverlay has to clear it. A layer must be
// removed before it is destroyed, since the list holds plain pointers too.
OverlayLayer* pressedOverlay = nullptr;

// Searched from the back: the layer added last is on top.
OverlayLayer* OverlayAt(glm::vec2 screen) {
    glm::vec2 p = Canvas::FromScreen(screen);
    auto& list = OverlayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->Covers(p)) return *it;
    return nullptr;
}

InputField* FieldAt(glm::vec2 screen) {
    glm::vec2 p = Canvas::FromScreen(screen);
    InputField* top = nullptr;
    ForEachControl([&](GameObject& g) {
        auto* f = g.GetComponent<InputField>();
        if (f && f->enabled && UIRect::Of(g).Contains(p)) top = f;
    });
    return top;
}

}  // namespace

// Button objects count even when their component is disabled; other graphics count only when
// enabled and marked as raycast targets.
bool EventSystem::IsPointerOverControl(glm::vec2 screen) {
    if (OverlayAt(screen)) return true;
    glm::vec2 p = Canvas::FromScreen(screen);
    bool over = false;
    ForEachControl([&](GameObject& g) {
        if (over) return;
        bool target = g.GetComponent<Button>() != nullptr;
        if (auto* gr = g.GetComponent<Graphic>()) target = target || (gr->raycastTarget && gr->enabled);
        if (target && UIRect::Of(g).Contains(p)) over = true;
    });
    return over;
}

Button* EventSystem::ButtonAt(glm::vec2 screen) {
    // The topmost control under the point takes the press: a dialog's overlay
    // shields the buttons behind it.
    if (OverlayAt(screen)) return nullptr;
    glm::vec2 p = Canvas::FromScreen(screen);
    GameObject* top = nullptr;
    ForEachControl([&](GameObject& g) {
        bool target = g.GetComponent<Button>() != nullptr;
        if (auto* gr = g.GetComponent<Graphic>()) target = target || (gr->raycastTarget && gr->enabled);
        if (target && UIRect::Of(g).Contains(p)) top = &g;
    });
    // The topmost hit may be a picture inside a button, so the press climbs to the nearest enabled
    // button. A hit with no such ancestor returns null and so blocks whatever lies beneath. A
    // non-interactable button is still returned; Click is what refuses it.
    for (GameObject* g = top; g; g = g->parent())
        if (auto* b = g->GetComponent<Button>(); b && b->enabled) return b;
    return nullptr;
}

// Goes by name alone: neither overlays nor controls lying on top matter. With duplicate names the
// last in draw order is returned.
Button* EventSystem::FindButton(const std::string& name) {
    Button* top = nullptr;
    ForEachControl([&](GameObject& g) {
        if (g.name != name) return;
        if (auto* b = g.GetComponent<Button>(); b && b->enabled) top = b;
    });
    return top;
}

// Follows the first touch only. A press belongs to whatever it began on, overlay or button, and
// counts as a click only if it ends, uncancelled, on that same one.
void EventSystem::ProcessTouches() {
    auto& in = Input::Get();
    if (in.touchCount() == 0) return;
    const Touch& t = in.GetTouch(0);
    if (t.phase == TouchPhase::Began) pressedOverlay = OverlayAt(t.position);
    // While an overlay holds the press, scene controls see none of it, so the focused field keeps
    // its focus.
    if (OverlayLayer* layer = pressedOverlay) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Cleared before OnClick, so the handler may add or remove layers without meeting a
            // stale press.
            pressedOverlay = nullptr;
            if (t.phase == TouchPhase::Ended && OverlayAt(t.position) == layer)
                layer->OnClick(Canvas::FromScreen(t.position));
        }
        return;
    }
    if (t.phase == TouchPhase::Began) {
        if (auto* old = focusedField.get()) old->focused = false;
        // A press away from any field yields null here, which drops the focus.
        focusedField = FieldAt(t.position);
        if (auto* f = focusedField.get()) f->focused = true;
        pressedButton = ButtonAt(t.position);
        if (auto* b = pressedButton.get()) b->pressed = true;
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        Button* b = pressedButton.get();
        // The press is forgotten before Click runs, because the handler may destroy the button.
        pressedButton = Ref<Button>();
        if (!b) return;
        b->pressed = false;
        if (t.phase == TouchPhase::Ended && ButtonAt(t.position) == b) b->Click();
    }
}

}  // namespace engine

namespace engine {

void EventSystem::AddOverlay(OverlayLayer* layer) {
    // Removing first keeps the list free of duplicates and moves a layer that is added again to
    // the top. It also drops a press in progress on that layer.
    RemoveOverlay(layer);
    OverlayList().push_back(layer);
}

void EventSystem::RemoveOverlay(OverlayLayer* layer) {
    auto& list = OverlayList();
    list.erase(std::remove(list.begin(), list.end(), layer), list.end());
    if (pressedOverlay == layer) pressedOverlay = nullptr;
}

const std::vector<OverlayLayer*>& EventSystem::Overlays() { return OverlayList(); }

InputField* EventSystem::Focused() { return focusedField.get(); }

// Appends at the end, as there is no cursor; without a focused field the text is dropped.
void EventSystem::TypeText(const std::string& utf8) {
    if (auto* f = focusedField.get()) f->SetTextAndNotify(f->text + utf8);
}

void EventSystem::Backspace() {
    auto* f = focusedField.get();
    if (!f || f->text.empty()) return;
    std::string t = f->text;
    // Drop one whole UTF-8 character.
    size_t cut = t.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
    // For "é", stored as C3 A9, the loop steps back from A9 to C3, so both bytes go. Cutting only
    // the last byte would leave invalid UTF-8.
    t.erase(cut);
    f->SetTextAndNotify(t);
}

// The flag and the reference must change together: DrawUI colours by the flag, while typing
// follows the reference.
void EventSystem::Unfocus() {
    if (auto* f = focusedField.get()) f->focused = false;
    focusedField = Ref<InputField>();
}

}  // namespace engine
