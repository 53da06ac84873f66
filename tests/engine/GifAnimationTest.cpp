/*
 * Writes small GIF files in memory, decodes them with GifAnimation::Decode and checks the
 * resulting pixels, delays and refusals. Each decoded frame holds the whole canvas as it looks
 * after that frame is drawn, so At() can read pixels outside the frame's own rectangle. Frames
 * name their colours by palette index, and the expected values are the same colours with alpha
 * added. Bad input has to end in a GifError whose text gives the reason.
 */
#include "engine/gif/GifAnimation.h"
#include "support/GifWriter.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::GifAnimation;
using engine::GifError;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
// The position is the index used in the frames: 0 is red, 1 green and 2 blue.
const std::vector<uint32_t> kPalette = {kRed, kGreen, kBlue};
// Decoded pixels carry alpha in the top byte; a see-through pixel is zero in its colour bytes too.
constexpr uint32_t kOpaqueRed = 0xFFFF0000u, kOpaqueGreen = 0xFF00FF00u, kOpaqueBlue = 0xFF0000FFu, kClear = 0u;

// Rows follow one another, so (3, 2) on a canvas 4 wide is pixel 2 * 4 + 3 = 11. Both at() calls
// throw on a bad index, which fails the test.
uint32_t At(const GifAnimation& a, int frame, int x, int y) { return a.frames.at(frame).pixels.at(size_t(y) * a.width + x); }

TEST(GifAnimationTest, FramesCarryTheirPixelsAndDelays) {
    // 40 ms plays as written; 0 and 10 ms are too short and play as browsers do, at 100 ms.
    auto bytes = WriteTestGif(4, 3, kPalette,
                              {SolidFrame(0, 0, 4, 3, 0, 0, 4), SolidFrame(1, 1, 2, 1, 1, 0, 0), SolidFrame(0, 0, 1, 1, 2, 0, 1)});
    GifAnimation a = GifAnimation::Decode(bytes);
    ASSERT_EQ(a.width, 4);
    ASSERT_EQ(a.height, 3);
    ASSERT_EQ(a.frames.size(), 3u);
    // Delays are written in hundredths of a second: 4 becomes 40 ms.
    EXPECT_EQ(a.frames[0].delayMs, 40);
    EXPECT_EQ(a.frames[1].delayMs, 100);
    EXPECT_EQ(a.frames[2].delayMs, 100);
    EXPECT_EQ(At(a, 0, 3, 2), kOpaqueRed);
    EXPECT_EQ(At(a, 1, 1, 1), kOpaqueGreen);
    EXPECT_EQ(At(a, 1, 0, 0), kOpaqueRed);  // drawn over the first frame
    EXPECT_EQ(At(a, 2, 0, 0), kOpaqueBlue);
    // The second frame painted (1, 1) and (2, 1), and the third covers only (0, 0), so this green
    // has to carry over.
    EXPECT_EQ(At(a, 2, 2, 1), kOpaqueGreen);
    // The sum uses the delays as played, 40 + 100 + 100, not as written.
    EXPECT_EQ(a.TotalMs(), 240);
}

TEST(GifAnimationTest, DisposalDecidesWhatTheNextFrameDrawsOver) {
    struct Case {
        int disposal;
        uint32_t underGreen;  // what frame 3 shows where frame 2 drew
    } cases[] = {
        {DISPOSAL_UNSPECIFIED, kOpaqueGreen},
        {DISPOSE_DO_NOT, kOpaqueGreen},
        {DISPOSE_BACKGROUND, kClear},
        {DISPOSE_PREVIOUS, kOpaqueRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("disposal " + std::to_string(c.disposal));
        auto bytes = WriteTestGif(4, 4, kPalette,
                                  {SolidFrame(0, 0, 4, 4, 0), SolidFrame(0, 0, 2, 2, 1, c.disposal), SolidFrame(3, 3, 1, 1, 2)});
        GifAnimation a = GifAnimation::Decode(bytes);
        ASSERT_EQ(a.frames.size(), 3u);
        // Disposal acts only once a frame has been shown, so the second frame looks the same in
        // every case and the third reveals the difference.
        EXPECT_EQ(At(a, 1, 0, 0), kOpaqueGreen);
        EXPECT_EQ(At(a, 2, 0, 0), c.underGreen);
        EXPECT_EQ(At(a, 2, 1, 1), c.underGreen);
        EXPECT_EQ(At(a, 2, 2, 2), kOpaqueRed);  // outside the disposed rectangle
        EXPECT_EQ(At(a, 2, 3, 3), kOpaqueBlue);
    }
}

TEST(GifAnimationTest, TransparentIndexLetsWhatIsBeneathShow) {
    TestGifFrame holes = SolidFrame(0, 0, 3, 1, 1);
    // Index 1 is the see-through one, so only the middle pixel is painted, in blue, and the red of
    // the frame before stays on both sides.
    holes.indices = {1, 2, 1};
    holes.transparent = 1;
    TestGifFrame first = SolidFrame(0, 0, 3, 1, 0);
    first.transparent = 0;  // the first frame itself is all see-through
    GifAnimation a = GifAnimation::Decode(WriteTestGif(3, 1, kPalette, {first, SolidFrame(0, 0, 3, 1, 0), holes}));
    EXPECT_EQ(At(a, 0, 0, 0), kClear);
    EXPECT_EQ(At(a, 2, 0, 0), kOpaqueRed);
    EXPECT_EQ(At(a, 2, 1, 0), kOpaqueBlue);
    EXPECT_EQ(At(a, 2, 2, 0), kOpaqueRed);
}

TEST(GifAnimationTest, InterlacedRowsLandInPlace) {
    // Interlaced rows are stored as 0, 8, then 4, then 2, 6, then the odd ones; ten rows give
    // every pass something to do. Read in plain order, row 1 would show row 8's blue instead of
    // green.
    TestGifFrame f = SolidFrame(0, 0, 1, 10, 0);
    for (int y = 0; y < 10; ++y) f.indices[y] = uint8_t(y % 3);
    f.interlaced = true;
    GifAnimation a = GifAnimation::Decode(WriteTestGif(1, 10, kPalette, {f}));
    const uint32_t colours[] = {kOpaqueRed, kOpaqueGreen, kOpaqueBlue};
    for (int y = 0; y < 10; ++y) EXPECT_EQ(At(a, 0, 0, y), colours[y % 3]) << "row " << y;
}

TEST(GifAnimationTest, BrokenOrAbsurdFilesAreRefusedWithAReason) {
    std::vector<uint8_t> good = WriteTestGif(8, 8, kPalette, {SolidFrame(0, 0, 8, 8, 0), SolidFrame(0, 0, 8, 8, 1)});
    // Two thirds of the file keep the signature intact, so the refusal expected comes from reading
    // on, not from "not a GIF".
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() * 2 / 3));
    std::vector<uint8_t> huge = WriteTestGif(1, 1, kPalette, {SolidFrame(0, 0, 1, 1, 0)});
    // Bytes 6 to 9 hold the canvas width and height. The frame inside stays 1 x 1.
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;  // a 65535 x 65535 canvas
    // One frame over the limit is enough to be refused.
    std::vector<TestGifFrame> many(GifAnimation::kMaxFrames + 1, SolidFrame(0, 0, 1, 1, 0));
    std::vector<uint8_t> noFrames = WriteTestGif(2, 2, kPalette, {});
    const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"empty", {}, "not a GIF"},
        {"a PNG", std::vector<uint8_t>(png.begin(), png.end()), "not a GIF"},
        {"header only", {'G', 'I', 'F', '8', '9', 'a'}, "not a GIF"},
        {"truncated", truncated, "GIF:"},
        {"huge canvas", huge, "outside the limits"},
        {"too many frames", WriteTestGif(1, 1, kPalette, many), "frames"},
        {"no frames", noFrames, "no frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Only a throw gets past the failure on the next line; an exception of another type is
            // not caught and fails the test as well.
            GifAnimation::Decode(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const GifError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
