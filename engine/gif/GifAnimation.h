#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A GIF that cannot be read: the message says why (giflib's reason, or the limit it breaks).
class GifError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An animated GIF decoded into whole pictures: each frame is the canvas as it
// looks while that frame shows (earlier frames' disposal applied), ARGB
// (0xAARRGGBB) row by row from the top, transparent where nothing was drawn.
struct GifAnimation {
    struct Frame {
        std::vector<uint32_t> pixels;
        int delayMs = 0;
    };
    int width = 0;
    int height = 0;
    std::vector<Frame> frames;

    // Limits that keep a hostile file from taking the memory: the canvas's
    // side, its area, the number of frames, and the pixels of all frames.
    static constexpr int kMaxSide = 2048;
    static constexpr int64_t kMaxCanvasPixels = 2048 * 1024;
    static constexpr int kMaxFrames = 300;
    static constexpr int64_t kMaxTotalPixels = 32 * 1024 * 1024;
    // Browsers play delays this short at 100 ms; so do we.
    static constexpr int kShortestDelayMs = 20;
    static constexpr int kDefaultDelayMs = 100;

    // Throws GifError for anything not a readable GIF within the limits.
    static GifAnimation Decode(std::span<const uint8_t> bytes);
    int TotalMs() const;
};

}  // namespace engine
