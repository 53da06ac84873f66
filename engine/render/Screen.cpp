/*
 * Fits a centred viewport of a given aspect into the output and converts between output pixels,
 * with y down, and screen points, with y up from the viewport's bottom left.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Screen::Layout(int outputW, int outputH, float aspect) {
    ow_ = std::max(1, outputW);
    oh_ = std::max(1, outputH);
    // Tries full width first: 1000 by 500 at aspect 1 is too tall, so it becomes 500 by 500 at x
    // 250.
    int w = ow_, h = static_cast<int>(std::lround(ow_ / aspect));
    if (h > oh_) {
        h = oh_;
        w = static_cast<int>(std::lround(oh_ * aspect));
    }
    vw_ = std::max(1, w);
    vh_ = std::max(1, h);
    vx_ = (ow_ - vw_) / 2;
    vy_ = (oh_ - vh_) / 2;
}

void Screen::SetExact(int w, int h) {
    ow_ = vw_ = std::max(1, w);
    oh_ = vh_ = std::max(1, h);
    vx_ = vy_ = 0;
}

glm::vec2 Screen::FromOutput(glm::vec2 px) { return {px.x - vx_, static_cast<float>(vy_ + vh_) - px.y}; }

glm::vec2 Screen::ToOutput(glm::vec2 s) { return {s.x + vx_, static_cast<float>(vy_ + vh_) - s.y}; }

}  // namespace engine
