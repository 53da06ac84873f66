#include "engine/app/FramePacer.h"

#include <SDL.h>

#include <cmath>

namespace engine {
namespace {

// Sleeps shorter than this are not worth the wake-up.
constexpr double kShortestSleep = 0.001;

}  // namespace

FramePacer::FramePacer()
    : FramePacer([] { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); },
                 [](double s) { SDL_Delay(static_cast<Uint32>(std::floor(s * 1000.0))); }) {}

FramePacer::FramePacer(Clock clock, Sleep sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

void FramePacer::SetRate(double hz) { interval_ = 1.0 / (hz > 0.0 ? hz : 60.0); }

void FramePacer::Wait() {
    double now = clock_();
    if (due_ < 0.0 || now >= due_ + interval_) {
        // The first frame, or more than a frame late: count from now.
        due_ = now + interval_;
        return;
    }
    if (due_ - now >= kShortestSleep) sleep_(due_ - now);
    due_ += interval_;
}

double FramePacer::DisplayRate(void* sdlWindow) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
    return mode.refresh_rate;
}

}  // namespace engine
