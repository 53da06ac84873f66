#pragma once
#include "engine/time/Clock.h"

#include <cstdint>

// The profile's time base: the game's clock (the one Utils::GetCurrentTime
// reads), in milliseconds since 1970; tests move it with engine::Clock.
namespace player_clock {

constexpr int64_t kDayMs = 86'400'000;

inline int64_t Now() { return engine::Clock::NowMs(); }

}  // namespace player_clock
