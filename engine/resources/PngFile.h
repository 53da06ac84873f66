#pragma once
#include "engine/resources/PixelPage.h"

#include <cstdint>
#include <string>

namespace engine {

// PNG files in the pixel layout of PixelImage (B, G, R, A, straight alpha),
// through libpng alone.
class PngFile {
public:
    // Throws AssetError naming the file and what is wrong with it.
    static PixelImage Read(const std::string& file);
    // Rows `pitch` bytes apart. Written quickly rather than small (screenshots);
    // false, with `error` set, when it cannot be written.
    static bool Write(const std::string& file, const uint8_t* pixels, int width, int height, int pitch,
                      std::string& error);
};

}  // namespace engine
