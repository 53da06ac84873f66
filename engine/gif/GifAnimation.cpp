/*
 * Decodes a GIF held in memory into full-canvas pictures, with giflib reading the records one at a
 * time. Decode keeps one canvas: each image is drawn over what earlier ones left, the canvas is
 * copied out as a frame, and then the image's disposal prepares it for the next. A graphics
 * control extension sets delay, transparency and disposal for the image that follows it. The
 * limits are tested before the memory they guard is taken, and any failure throws GifError, so no
 * partial animation is returned.
 */
#include "engine/gif/GifAnimation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// `at` never passes bytes.size(), which keeps the subtraction in ReadFromMemory from wrapping.
struct Reader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

// giflib's read callback. Near the end it hands over fewer bytes than wanted, which giflib reports
// as a read error; a negative count is taken as 0.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
    auto* r = static_cast<Reader*>(gif->UserData);
    size_t n = std::min<size_t>(static_cast<size_t>(std::max(wanted, 0)), r->bytes.size() - r->at);
    if (n) std::memcpy(out, r->bytes.data() + r->at, n);
    r->at += n;
    return static_cast<int>(n);
}

struct CloseGif {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, CloseGif>;

[[noreturn]] void Fail(const std::string& what) { throw GifError("GIF: " + what); }
[[noreturn]] void FailGif(const GifFileType* gif, const char* step) {
    // GifErrorString returns null for a code it does not know.
    const char* why = GifErrorString(gif->Error);
    Fail(std::string(step) + ": " + (why ? why : "unreadable"));
}

// Row order of an interlaced image: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(height);
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // For height 10 the passes give rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    return rows;
}

}  // namespace

int GifAnimation::TotalMs() const {
    int total = 0;
    for (const Frame& f : frames) total += f.delayMs;
    return total;
}

GifAnimation GifAnimation::Decode(std::span<const uint8_t> bytes) {
    Reader reader{bytes};
    int openError = 0;
    GifHandle gif(DGifOpen(&reader, ReadFromMemory, &openError));
    if (!gif) {
        const char* why = GifErrorString(openError);
        Fail(std::string("not a GIF: ") + (why ? why : "unreadable"));
    }
    GifAnimation out;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    // Both sides and the area must fit: 2048x1024 just passes, while 2048x2048 passes the side
    // test and fails on area.
    if (out.width <= 0 || out.height <= 0 || out.width > kMaxSide || out.height > kMaxSide ||
        int64_t(out.width) * out.height > kMaxCanvasPixels)
        Fail("canvas " + std::to_string(out.width) + "x" + std::to_string(out.height) + " is outside the limits");

    const size_t area = size_t(out.width) * out.height;
    std::vector<uint32_t> canvas(area, 0u);
    // Holds the settings for the next image only; these are the values for an image with no
    // control extension before it.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    int64_t totalPixels = 0;

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) FailGif(gif.get(), "record");
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) FailGif(gif.get(), "extension");
            // block[0] is the length of the data that follows it, and a graphics control block
            // needs 4 bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                DGifExtensionToGCB(block[0], block + 1, &control);
            // The remaining sub-blocks must be read even when unused, or the next record would be
            // looked for in the middle of this one.
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) FailGif(gif.get(), "extension");
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) Fail("unknown record");

        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) FailGif(gif.get(), "image");
        const GifImageDesc& desc = gif->Image;
        if (int(out.frames.size()) >= kMaxFrames) Fail("more than " + std::to_string(kMaxFrames) + " frames");
        if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > kMaxSide || desc.Height > kMaxSide)
            Fail("frame " + std::to_string(out.frames.size()) + " size is outside the limits");
        // Counts the whole canvas, not the image's own size, because each frame stores a full
        // copy. At 2048x1024 that allows 16 frames and refuses the 17th.
        totalPixels += int64_t(area);
        if (totalPixels > kMaxTotalPixels) Fail("the frames together are larger than the limit");
        // An image's own colour table takes the place of the file's shared one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map) Fail("frame " + std::to_string(out.frames.size()) + " has no colour table");

        std::vector<GifByteType> indices(size_t(desc.Width) * desc.Height);
        // Lines arrive in file order; each is stored at its place in the picture, so the drawing
        // below need not know about interlacing.
        for (int y : RowOrder(desc.Height, desc.Interlace))
            if (DGifGetLine(gif.get(), indices.data() + size_t(y) * desc.Width, desc.Width) == GIF_ERROR)
                FailGif(gif.get(), "pixels");

        std::vector<uint32_t> before;
        // Must be copied before drawing, as this disposal brings back the canvas from before the
        // image.
        if (control.DisposalMode == DISPOSE_PREVIOUS) before = canvas;
        // Parts of a frame outside the canvas are cut off.
        const int x0 = std::max(0, desc.Left), y0 = std::max(0, desc.Top);
        // On a canvas 100 wide, an image 20 wide at Left 90 draws columns 90 to 99.
        const int x1 = std::min(out.width, desc.Left + desc.Width), y1 = std::min(out.height, desc.Top + desc.Height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int index = indices[size_t(y - desc.Top) * desc.Width + (x - desc.Left)];
                // Skipped pixels keep what earlier images left there. Without a transparent colour
                // the value is -1, which matches no index.
                if (index == control.TransparentColor || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                // Opaque ARGB: red 255, green 128, blue 0 gives 0xFFFF8000.
                canvas[size_t(y) * out.width + x] = 0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
            }

        // GIF delays are in hundredths of a second: 5 becomes 50 ms and 2 stays at 20 ms, but 1
        // gives 10 ms and is replaced by 100 ms.
        int delay = control.DelayTime * 10;
        out.frames.push_back({canvas, delay < kShortestDelayMs ? kDefaultDelayMs : delay});

        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = y0; y < y1; ++y)
                std::fill(canvas.begin() + size_t(y) * out.width + x0, canvas.begin() + size_t(y) * out.width + x1, 0u);
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = std::move(before);
        }
        // Without this reset, an image lacking its own control extension would inherit the last
        // one's delay and disposal.
        control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    if (out.frames.empty()) Fail("no frames");
    return out;
}

}  // namespace engine
