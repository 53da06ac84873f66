/*
 * Wraps OpenSSL to turn bytes into hex digests, draw random values and compare texts. Each digest
 * call goes through one helper with an algorithm object that is fetched on first use and then
 * shared by all threads. A failing OpenSSL digest or generator call becomes an exception, so no
 * caller receives a half-made value.
 */
#include "api/ServerCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>

namespace {

std::string Hex(const unsigned char* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        // The high four bits come first: byte 0xAF becomes "af".
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return text;
}

std::string DigestHex(const EVP_MD* md, std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, md, nullptr) != 1)
        throw std::runtime_error("digest failed");
    return Hex(digest, size);
}

// Fetched once: OpenSSL 3 looks an implicit EVP_sha256() up in its providers
// on every digest, which cost more than hashing a request's few bytes.
const EVP_MD* Fetched(const char* name) {
    // The callers hold the result in a function-local static, so it is kept for the life of the
    // process. If this throws, the static stays unset and the next call tries again.
    const EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (!md) throw std::runtime_error(std::string("OpenSSL has no ") + name);
    return md;
}

}  // namespace

std::string ServerCrypto::Sha1Hex(std::string_view bytes) {
    static const EVP_MD* const md = Fetched("SHA1");
    return DigestHex(md, bytes);
}

std::string ServerCrypto::Sha256Hex(std::string_view bytes) {
    static const EVP_MD* const md = Fetched("SHA256");
    return DigestHex(md, bytes);
}

std::string ServerCrypto::RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("the random generator failed");
    return Hex(reinterpret_cast<const unsigned char*>(raw.data()), bytes);
}

double ServerCrypto::RandomUnit() {
    uint64_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
        throw std::runtime_error("the random generator failed");
    // The shift leaves 53 bits, as many as a double holds exactly. The largest result is (2^53 -
    // 1) / 2^53, so rounding can't produce 1.
    return static_cast<double>(value >> 11) / static_cast<double>(uint64_t{1} << 53);
}

bool ServerCrypto::SameText(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same length from both sides, so unequal sizes must return first.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
