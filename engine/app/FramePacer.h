#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// Keeps a loop at a frame rate when nothing else holds it there: a present
// that does not wait for the display (no vsync), a frame left out because
// nothing changed, a hidden window. Frames are due one interval apart; a
// late frame starts the count again instead of hurrying to catch up.
class FramePacer {
public:
    using Clock = std::function<double()>;      // seconds, monotonic
    using Sleep = std::function<void(double)>;  // seconds
    FramePacer();  // the SDL clock and SDL_Delay
    FramePacer(Clock clock, Sleep sleep);

    // Frames a second; 0 or less (unknown) means 60.
    void SetRate(double hz);
    double interval() const { return interval_; }
    // At the end of a frame: waits until the next one is due.
    void Wait();

    // The refresh rate of the display a window is on; 0 when unknown.
    static double DisplayRate(void* sdlWindow);

private:
    Clock clock_;
    Sleep sleep_;
    double interval_ = 1.0 / 60.0;
    double due_ = -1.0;  // when the next frame is due; < 0 before the first
};

}  // namespace engine
