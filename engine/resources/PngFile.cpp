/*
 * Reads and writes PNG files through libpng's simplified interface, which converts between the
 * file's own format and BGRA.
 */
#include "engine/resources/PngFile.h"

#include "engine/json/Json.h"

#include <png.h>

#include <cstring>

namespace engine {

PixelImage PngFile::Read(const std::string& file) {
    png_image png;
    // libpng expects a zeroed structure with its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) throw AssetError(file + ": " + png.message);
    // Set after the header is read, which fills in the file's own format; the finishing call then
    // converts to this one.
    png.format = PNG_FORMAT_BGRA;
    if (png.width == 0 || png.height == 0 || png.width > PixelPage::kMaxSide || png.height > PixelPage::kMaxSide) {
        // Leaving between the begin and finish calls must free libpng's read state; the finishing
        // call frees it itself, even on failure.
        png_image_free(&png);
        throw AssetError(file + ": picture size out of range");
    }
    PixelImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.reset(new uint8_t[image.Bytes()]);
    if (!png_image_finish_read(&png, nullptr, image.pixels.get(), image.width * 4, nullptr))
        throw AssetError(file + ": " + png.message);
    return image;
}

bool PngFile::Write(const std::string& file, const uint8_t* pixels, int width, int height, int pitch,
                    std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_BGRA;
    png.flags = PNG_IMAGE_FLAG_FAST;
    // The 0 says that the pixels are already 8 bits a channel and need no conversion.
    if (png_image_write_to_file(&png, file.c_str(), 0, pixels, pitch, nullptr)) return true;
    error = png.message;
    return false;
}

}  // namespace engine
