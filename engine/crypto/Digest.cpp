#include "engine/crypto/Digest.h"

#include "engine/log/Log.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {
namespace {

std::string HexDigest(const EVP_MD* md, std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!ctx || !md || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 || EVP_DigestFinal_ex(ctx.get(), out, &len) != 1) {
        Log::Error("digest: OpenSSL could not compute the digest");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        hex.push_back(kHex[out[i] >> 4]);
        hex.push_back(kHex[out[i] & 0x0f]);
    }
    return hex;
}

}  // namespace

std::string Digest::Sha1Hex(std::string_view bytes) { return HexDigest(EVP_sha1(), bytes); }
std::string Digest::Md5Hex(std::string_view bytes) { return HexDigest(EVP_md5(), bytes); }

}  // namespace engine
