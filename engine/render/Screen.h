#pragma once
#include <glm/vec2.hpp>

namespace engine {

// The game's screen: the portrait viewport, letterboxed in the window's output.
class Screen {
public:
    static int width() { return vw_; }
    static int height() { return vh_; }
    static int viewportX() { return vx_; }
    static int viewportY() { return vy_; }
    static int outputWidth() { return ow_; }
    static int outputHeight() { return oh_; }
    // The largest viewport of the wanted aspect (w/h) that fits the output.
    static void Layout(int outputW, int outputH, float aspect);
    static void SetExact(int w, int h);  // the viewport fills the output
    // Output pixel (origin top-left) to screen position (viewport, origin bottom-left).
    static glm::vec2 FromOutput(glm::vec2 px);
    static glm::vec2 ToOutput(glm::vec2 screen);
    static bool IsTabletAspect() { return vh_ > 0 && static_cast<float>(vw_) / vh_ >= 0.7f; }
    static inline bool emulateNotch = false;

private:
    static inline int vx_ = 0, vy_ = 0, vw_ = 720, vh_ = 1280, ow_ = 720, oh_ = 1280;
};

}  // namespace engine
