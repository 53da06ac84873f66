#pragma once
#include <string>
#include <string_view>

// The digests, random values and comparison the protocol needs, from OpenSSL.
class ServerCrypto {
public:
    static std::string Sha1Hex(std::string_view bytes);    // 40 lower-case digits
    static std::string Sha256Hex(std::string_view bytes);  // 64 lower-case digits
    // `bytes` bytes from the system's cryptographic generator, as hex; throws
    // std::runtime_error when the generator fails (never a weaker fallback).
    static std::string RandomHex(size_t bytes);
    // A number in [0, 1) from the same generator.
    static double RandomUnit();
    // Equal texts, in a time that depends only on the length.
    static bool SameText(std::string_view a, std::string_view b);
};
