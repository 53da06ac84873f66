#pragma once
#include <string>
#include <string_view>

namespace engine {

// Message digests of raw bytes, as lower-case hexadecimal text.
class Digest {
public:
    static std::string Sha1Hex(std::string_view bytes);  // 40 digits
    static std::string Md5Hex(std::string_view bytes);   // 32 digits
};

}  // namespace engine
