#pragma once
#include <string>
#include <string_view>

// What must hold for any banner file: decoding either refuses it with a
// GifError that says why, or gives 1 to kMaxFrames whole frames of the
// canvas's size within the limits, each shown for at least the shortest
// delay. Returns what failed, or "".
std::string CheckGifBytes(std::string_view bytes);
