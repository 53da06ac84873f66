#pragma once

namespace engine {

// Game time. Headless runs step a fixed 1/60 s; windowed runs use the real
// frame time, capped so a stall does not jump the game.
class Time {
public:
    static float deltaTime() { return delta_; }
    static double time() { return time_; }
    static void Advance(float dt) {
        delta_ = dt;
        time_ += dt;
    }
    static void Reset() {
        delta_ = 0.f;
        time_ = 0.0;
    }
    static constexpr float kFixedStep = 1.f / 60.f;

private:
    static inline float delta_ = 0.f;
    static inline double time_ = 0.0;
};

}  // namespace engine
