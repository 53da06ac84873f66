#pragma once
#include "engine/render/Graphics.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A rectangle on the 720 x 1280 reference canvas (origin at the centre, y up).
// Its centre is the parent's centre + anchor x parent size + local position.
// Objects without one take their parent's rectangle, moved by their position.
class UIRect : public Component {
public:
    glm::vec2 size{100.f, 100.f};
    glm::vec2 anchor{0.f, 0.f};  // -0.5 .. 0.5 of the parent's size
    bool stretch = false;        // covers the parent's whole rectangle
    void Load(const Props& p) override;

    struct Rect {
        glm::vec2 centre{0.f};
        glm::vec2 size{0.f};
        float scale = 1.f;
        bool Contains(glm::vec2 p) const {
            return p.x >= centre.x - size.x * 0.5f && p.x <= centre.x + size.x * 0.5f && p.y >= centre.y - size.y * 0.5f &&
                   p.y <= centre.y + size.y * 0.5f;
        }
    };
    static Rect Of(const GameObject& g);  // canvas units
};

// The root of a screen's controls. Canvas units scale with the viewport width;
// a taller screen gets a taller canvas.
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 720.f;
    static constexpr float kReferenceHeight = 1280.f;
    static float Scale();  // output pixels per canvas unit
    static glm::vec2 Size();
    static glm::vec2 ToOutput(glm::vec2 canvasPoint);
    static glm::vec2 FromScreen(glm::vec2 screen);  // screen px (bottom-left) to canvas units
    static Canvas* Find();                          // the active canvas of the current scene
};

// Something drawn on a canvas, in hierarchy order.
class Graphic : public Component {
public:
    glm::vec4 color{1.f};
    bool raycastTarget = true;
    virtual void DrawUI() = 0;

protected:
    void LoadCommon(const Props& p);
};

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
public:
    std::string atlas = "UI";
    std::string sprite;
    ImageType type = ImageType::Simple;
    float fillAmount = 1.f;  // horizontal fill from the left
    bool preserveAspect = false;
    void Load(const Props& p) override;
    void DrawUI() override;
    void SetSprite(const std::string& atlasName, const std::string& frame);
};

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }
    std::string text;
    std::string key;  // a template's text by key (engine/i18n), formatted with its "args"; "text" is then a designer's note
    float fontSize = 36.f;
    bool bold = true;
    bool wrap = false;
    float outline = 0.f;  // canvas units
    TextAlign align = TextAlign::Center;
    void Load(const Props& p) override;
    void DrawUI() override;
    void SetText(const std::string& t) { text = t; }
};

// A control that runs its action when pressed and released over it.
class Button : public Component {
public:
    bool interactable = true;
    std::function<void()> onClick;
    void Load(const Props& p) override;
    void Click();
    bool pressed = false;
    // What a picture or text under a button that cannot be pressed is drawn
    // with (multiplied in), so a control that cannot act looks it.
    static inline const glm::vec4 kDisabledTint{0.62f, 0.62f, 0.66f, 0.55f};
    // kDisabledTint when `g` or a parent holds a button that cannot be pressed, else white.
    static glm::vec4 TintFor(const GameObject& g);
};

class InputField : public Graphic {
public:
    std::string text;
    float fontSize = 32.f;
    std::function<void(const std::string&)> onValueChanged;
    void Load(const Props& p) override;
    void DrawUI() override;
    void SetTextAndNotify(const std::string& t);
    bool focused = false;
};

// Shows the world objects under it inside its rectangle, clipped to it (a
// sprite mask): a level preview on a tile. `unitsPerWorldUnit` canvas units
// make one world unit at scale 1.
class UIWorldView : public Component {
public:
    float unitsPerWorldUnit = 100.f;
    bool clip = true;
    void Load(const Props& p) override;
    void DrawWorld();
};

// A layer over every canvas (an advert): drawn after them and hit before
// them, so a press on it never reaches the controls or the board beneath.
class OverlayLayer {
public:
    virtual ~OverlayLayer() = default;
    // Whether the layer takes presses at this canvas point.
    virtual bool Covers(glm::vec2 canvasPoint) const = 0;
    // A press that began and ended over the layer.
    virtual void OnClick(glm::vec2 canvasPoint) = 0;
    virtual void DrawOverlay() = 0;
};

// Pointer handling for canvases: presses, clicks, and the test that keeps a
// touch on a control from drawing on the board.
class EventSystem {
public:
    static bool IsPointerOverControl(glm::vec2 screen);
    // Topmost active button under a screen point, or null.
    static Button* ButtonAt(glm::vec2 screen);
    // Feeds this frame's touches to the buttons (finger 0 only).
    static void ProcessTouches();
    static Button* FindButton(const std::string& objectName);
    // Typing into the focused input field (a press on a field focuses it).
    static InputField* Focused();
    static void TypeText(const std::string& utf8);
    static void Backspace();
    static void Unfocus();
    // Overlay layers, the last added on top. A layer removes itself before it goes.
    static void AddOverlay(OverlayLayer* layer);
    static void RemoveOverlay(OverlayLayer* layer);
    static const std::vector<OverlayLayer*>& Overlays();
};

}  // namespace engine
