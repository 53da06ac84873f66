#pragma once
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace engine {

// The wall clock the game reads: local wall-clock milliseconds since
// 1970-01-01 00:00, with an offset that tests and scripts can move forward.
class Clock {
public:
    static int64_t NowMs() {
        using namespace std::chrono;
        if (fixed_) return fixedMs_ + offsetMs_;
        auto utc = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        return utc + LocalOffsetMs(utc / 1000) + offsetMs_;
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

    // The local date and time as "YYYYMMDD-HHMMSS", for naming kept-aside copies.
    static std::string Stamp() {
        std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm tm{};
        localtime_r(&now, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
        return buf;
    }

    // The local time zone's offset from UTC at a moment (seconds since 1970).
    static int64_t LocalOffsetMs(int64_t utcSeconds) {
        std::time_t t = static_cast<std::time_t>(utcSeconds);
        std::tm local{};
        localtime_r(&t, &local);
        return static_cast<int64_t>(local.tm_gmtoff) * 1000;
    }

private:
    static inline bool fixed_ = false;
    static inline int64_t fixedMs_ = 0;
    static inline int64_t offsetMs_ = 0;
};

}  // namespace engine
