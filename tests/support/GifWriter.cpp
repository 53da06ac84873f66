/*
 * Encodes GIFs into memory: giflib hands its output to a callback that appends to a byte vector.
 * The screen description with the global colour table goes out first, then for each frame its
 * graphics control block, image description and rows. Failures gather in one flag, so the encoder
 * is closed before anything is thrown.
 */
#include "support/GifWriter.h"

#include <gif_lib.h>

#include <stdexcept>

namespace {

// UserData is the vector given to EGifOpen. giflib takes a returned count other than the length as
// a write error.
int Append(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

}  // namespace

TestGifFrame SolidFrame(int left, int top, int width, int height, uint8_t index, int disposal, int delayCs) {
    TestGifFrame f;
    f.left = left, f.top = top, f.width = width, f.height = height;
    f.indices.assign(size_t(width) * height, index);
    f.disposal = disposal;
    f.delayCs = delayCs;
    return f;
}

std::vector<uint8_t> WriteTestGif(int width, int height, const std::vector<uint32_t>& palette,
                                  const std::vector<TestGifFrame>& frames) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Append, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    GifColorType colors[256] = {};
    // Entries past 256 are ignored. The casts keep the low byte: 0xFF8000 becomes 255, 128, 0.
    for (size_t i = 0; i < palette.size() && i < 256; ++i)
        colors[i] = {GifByteType(palette[i] >> 16), GifByteType(palette[i] >> 8), GifByteType(palette[i])};
    ColorMapObject* map = GifMakeMapObject(256, colors);
    // Has to precede the screen description, which writes the version; control blocks need GIF89a.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    for (const TestGifFrame& f : frames) {
        // A control block applies to the image that follows it.
        GraphicsControlBlock gcb{f.disposal, false, f.delayCs, f.transparent};
        GifByteType ext[4];
        size_t length = EGifGCBToExtension(&gcb, ext);
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), ext) == GIF_OK;
        ok = ok && EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr) == GIF_OK;
        std::vector<int> rows;
        if (f.interlaced) {
            // Four passes: a height of 10 sends rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = start[p]; y < f.height; y += step[p]) rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) rows.push_back(y);
        }
        for (int y : rows)
            ok = ok && EGifPutLine(gif, const_cast<GifByteType*>(f.indices.data() + size_t(y) * f.width), f.width) == GIF_OK;
    }
    // The close stands first so that it runs even when an earlier step failed.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) throw std::runtime_error("writing the test GIF failed");
    return out;
}
