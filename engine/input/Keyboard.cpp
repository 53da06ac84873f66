/*
 * Moves the queued key events into the new frame's sets; a press and release queued together show
 * up in both.
 */
#include "engine/input/Keyboard.h"

namespace engine {

Keyboard& Keyboard::Get() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::BeginFrame() {
    pressed_.clear();
    released_.clear();
    for (const Event& e : queued_) (e.down ? pressed_ : released_).insert(e.key);
    queued_.clear();
}

void Keyboard::Reset() {
    queued_.clear();
    pressed_.clear();
    released_.clear();
}

}  // namespace engine
