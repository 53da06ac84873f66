#pragma once
#include <chrono>
#include <cstdint>

namespace engine {

// The wall clock the game reads (milliseconds since 1970-01-01, local time
// base), with an offset that tests and scripts can move forward.
class Clock {
public:
    static int64_t NowMs() {
        using namespace std::chrono;
        if (fixed_) return fixedMs_ + offsetMs_;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + offsetMs_;
    }
    static void Advance(int64_t ms) { offsetMs_ += ms; }
    static void SetFixed(int64_t ms) {
        fixed_ = true;
        fixedMs_ = ms;
        offsetMs_ = 0;
    }
    static void Reset() {
        fixed_ = false;
        offsetMs_ = 0;
    }

private:
    static inline bool fixed_ = false;
    static inline int64_t fixedMs_ = 0;
    static inline int64_t offsetMs_ = 0;
};

}  // namespace engine
