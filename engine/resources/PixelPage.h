#pragma once
#include "engine/resources/MappedFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// An image in the form textures are made from: straight-alpha pixels, bytes
// B, G, R, A (SDL's ARGB8888 on a little-endian machine), rows top to bottom
// with no gaps.
struct PixelImage {
    int width = 0, height = 0;
    std::unique_ptr<uint8_t[]> pixels;
    size_t Bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

// A .pix file (docs/art.md: a 16-byte header and one LZ4 frame), which decodes
// at about copy speed. Opening checks the header; the pixels are decoded in
// bands of rows, so a texture can be filled without a second full-size copy.
class PixelPage {
public:
    static constexpr const char* kExtension = ".pix";
    static constexpr int kMaxSide = 8192;
    using RowSink = std::function<void(const uint8_t* rows, int firstRow, int rowCount)>;

    // Throws AssetError naming the file and what is wrong with it (here and below).
    explicit PixelPage(const std::string& file);
    int width() const { return width_; }
    int height() const { return height_; }
    // Hands the image to `sink` `bandRows` rows at a time, top to bottom. Damage
    // is found at the latest when the last band is decoded.
    void ReadRows(int bandRows, const RowSink& sink) const;
    PixelImage ReadAll() const;
    // Decodes straight into `dst`, rows `pitch` bytes apart (at least width * 4).
    void ReadInto(uint8_t* dst, int pitch) const;

    static PixelImage Read(const std::string& file) { return PixelPage(file).ReadAll(); }
    // The bytes of a page file holding `image` (for tools and tests).
    static std::string Encode(const PixelImage& image);

private:
    void Decode(uint8_t* buffer, int bandRows, const RowSink& sink) const;
    std::string file_;
    std::unique_ptr<MappedFile> data_;  // the whole file; the LZ4 frame starts after the header
    int width_ = 0, height_ = 0;
};

}  // namespace engine
