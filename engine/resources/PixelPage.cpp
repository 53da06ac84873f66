/*
 * Checks a page's header on opening and decodes its pixels on request; Encode writes the same
 * layout. All reading ends in Decode: ReadAll, and ReadInto with gapless rows, pass the target
 * itself as one band, while ReadRows passes a small buffer that is filled again and again. Each
 * Decode starts a fresh LZ4 context at the start of the frame, so a page can be read repeatedly.
 * Damage may show only after some rows are out, so a target or sink has a whole image only when
 * the call returns normally.
 */
#include "engine/resources/PixelPage.h"

#include "engine/json/Json.h"
#include "engine/resources/MappedFile.h"

#include <lz4frame.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr char kMagic[4] = {'V', 'P', 'I', 'X'};
constexpr uint8_t kVersion = 1;
constexpr uint8_t kLayoutBgraStraight = 1;
constexpr size_t kHeaderSize = 16;

// Little-endian, put together byte by byte so that neither alignment nor the machine's byte order
// matters: 00 02 00 00 gives 512. The top byte is widened first, because shifting it as an int
// could reach the sign bit.
uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Frees the context on every way out of Decode, including an exception thrown by the sink.
struct DecompressionContext {
    LZ4F_dctx* ctx = nullptr;
    DecompressionContext() { LZ4F_createDecompressionContext(&ctx, LZ4F_VERSION); }
    ~DecompressionContext() { LZ4F_freeDecompressionContext(ctx); }
};

}  // namespace

PixelPage::PixelPage(const std::string& file)
    : file_(file), data_(std::make_unique<MappedFile>(file, JsonLimits{}.maxBytes)) {
    auto bad = [&](const std::string& what) { return AssetError(file + ": " + what); };
    const char* bytes = data_->data();
    // The size test comes first: it keeps the null data of an empty file from memcmp and the
    // header reads below inside the file.
    if (data_->size() < kHeaderSize || std::memcmp(bytes, kMagic, 4) != 0) throw bad("not a pixel page");
    if (static_cast<uint8_t>(bytes[4]) != kVersion || static_cast<uint8_t>(bytes[5]) != kLayoutBgraStraight)
        throw bad("pixel page of an unknown version or layout");
    uint32_t w = ReadU32(bytes + 8), h = ReadU32(bytes + 12);
    // Compared while still unsigned, so a huge value cannot turn negative as an int. The bound
    // also caps the pixels at 8192 * 8192 * 4 = 268435456 bytes.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        throw bad("pixel page size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range");
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(h);
}

void PixelPage::Decode(uint8_t* buffer, int bandRows, const RowSink& sink) const {
    auto bad = [&](const std::string& what) { return AssetError(file_ + ": " + what); };
    DecompressionContext dc;
    if (!dc.ctx) throw bad("no LZ4 decoder");
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    const char* src = data_->data() + kHeaderSize;
    size_t srcLeft = data_->size() - kHeaderSize;
    // Holds the last result of LZ4F_decompress, which is 0 once the frame is completely decoded.
    size_t hint = 1;
    // Decodes into out[0 .. want); returns the bytes written.
    auto pull = [&](uint8_t* out, size_t want) {
        size_t filled = 0;
        do {
            // Both sizes go in as the room and input available and come back as the bytes written
            // and consumed.
            size_t dstSize = want - filled, srcSize = srcLeft;
            hint = LZ4F_decompress(dc.ctx, out + filled, &dstSize, src, &srcSize, nullptr);
            if (LZ4F_isError(hint)) throw bad(std::string("damaged pixel data (") + LZ4F_getErrorName(hint) + ")");
            filled += dstSize;
            src += srcSize;
            srcLeft -= srcSize;
            // Without this stop, a file cut short would loop forever, since hint stays above 0.
            if (dstSize == 0 && srcSize == 0) break;  // out of input, or nothing more to give
        } while (hint != 0 && (filled < want || want == 0));
        return filled;
    };
    int row = 0;
    while (row < height_) {
        // 130 rows in bands of 64 come out as 64, 64 and 2.
        const int rows = std::min(bandRows, height_ - row);
        // A short band is not handed on; row stays below height_, so the check after the loop
        // throws.
        if (pull(buffer, rowBytes * rows) < rowBytes * rows) break;
        if (sink) sink(buffer, row, rows);
        row += rows;
        // The last pixels can be out while the frame's end is still unread. Asking for 0 bytes
        // consumes it, and any pixels beyond the expected size leave hint above 0.
        if (row == height_ && hint != 0) pull(buffer, 0);  // the end mark
    }
    // Every row out, the frame complete (block checksums checked) and nothing after it.
    if (row != height_ || hint != 0 || srcLeft != 0)
        throw bad("pixel data does not hold exactly " + std::to_string(width_) + " x " + std::to_string(height_) +
                  " pixels");
}

void PixelPage::ReadRows(int bandRows, const RowSink& sink) const {
    // A band of no rows would never advance Decode's loop. The constructor refuses a height of 0,
    // so the range is valid.
    bandRows = std::clamp(bandRows, 1, height_);
    // Uninitialised on purpose: a band is handed on only once it is full.
    std::unique_ptr<uint8_t[]> band(new uint8_t[static_cast<size_t>(width_) * 4 * bandRows]);
    Decode(band.get(), bandRows, sink);
}

PixelImage PixelPage::ReadAll() const {
    PixelImage image;
    image.width = width_;
    image.height = height_;
    image.pixels.reset(new uint8_t[image.Bytes()]);
    Decode(image.pixels.get(), height_, nullptr);
    return image;
}

void PixelPage::ReadInto(uint8_t* dst, int pitch) const {
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    if (static_cast<size_t>(pitch) == rowBytes) return Decode(dst, height_, nullptr);
    // The sign is tested separately, because a negative pitch cast to size_t would look large
    // enough.
    if (pitch < 0 || static_cast<size_t>(pitch) < rowBytes) throw AssetError(file_ + ": rows do not fit the target");
    ReadRows(64, [&](const uint8_t* rows, int first, int count) {
        // Only the pixels of a row are written; the padding up to the next row is left as it was.
        for (int r = 0; r < count; ++r) std::memcpy(dst + static_cast<size_t>(first + r) * pitch, rows + r * rowBytes, rowBytes);
    });
}

std::string PixelPage::Encode(const PixelImage& image) {
    std::string out(kMagic, 4);
    out.push_back(static_cast<char>(kVersion));
    out.push_back(static_cast<char>(kLayoutBgraStraight));
    // Fills bytes 6 and 7, so that width lands at offset 8, height at 12 and the frame at 16,
    // where the constructor and Decode look for them.
    out.append(2, '\0');
    PutU32(out, static_cast<uint32_t>(image.width));
    PutU32(out, static_cast<uint32_t>(image.height));
    LZ4F_preferences_t prefs{};
    // The frame records its decoded size and a checksum per block, which lets the decoder notice a
    // wrong length or damaged bytes.
    prefs.frameInfo.contentSize = image.Bytes();
    prefs.frameInfo.blockChecksumFlag = LZ4F_blockChecksumEnabled;
    // Sized for the worst case under the same preferences, then cut to the bytes really written.
    std::string body(LZ4F_compressFrameBound(image.Bytes(), &prefs), '\0');
    size_t n = LZ4F_compressFrame(body.data(), body.size(), image.pixels.get(), image.Bytes(), &prefs);
    if (LZ4F_isError(n)) throw AssetError(std::string("pixel page not encoded: ") + LZ4F_getErrorName(n));
    body.resize(n);
    return out + body;
}

}  // namespace engine
