/*
 * Works out how long a WAV file plays by walking its RIFF chunks, without decoding any samples.
 * The length is the data chunk's size divided by the byte rate from the fmt chunk, so fmt has to
 * come first; with no rate known by then the result is 0.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

uint32_t U32(const unsigned char* b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24); }

}  // namespace

float WavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return 0.f;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return 0.f;
    uint32_t byteRate = 0;
    unsigned char chunk[8];
    // Walk the chunks: "fmt " gives the bytes per second, "data" the size.
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        uint32_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0.f;
            byteRate = U32(fmt + 8);
            // RIFF pads odd-sized chunks to an even length: a size of 18 skips 2 more bytes, and
            // so does 17.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            return byteRate ? static_cast<float>(static_cast<double>(size) / byteRate) : 0.f;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return 0.f;
}

}  // namespace engine
