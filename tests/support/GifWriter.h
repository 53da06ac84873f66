#pragma once
#include <cstdint>
#include <vector>

// Writes GIFs for tests with giflib's encoder: a 256-colour global table
// (entries given as 0xRRGGBB, the rest black) and frames of palette indices.
struct TestGifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indices;  // width x height, rows from the top
    int delayCs = 10;              // hundredths of a second
    int disposal = 0;              // DISPOSE_* of gif_lib.h
    int transparent = -1;
    bool interlaced = false;
};
std::vector<uint8_t> WriteTestGif(int width, int height, const std::vector<uint32_t>& palette,
                                  const std::vector<TestGifFrame>& frames);
// A frame of one index over the given rectangle.
TestGifFrame SolidFrame(int left, int top, int width, int height, uint8_t index, int disposal = 0, int delayCs = 10);
