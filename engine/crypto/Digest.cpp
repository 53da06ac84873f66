/*
 * Computes a digest of a byte range through OpenSSL's EVP calls and returns it as hex text. The
 * calls go through a table of function pointers filled when the first digest is asked for and
 * shared by later ones. Both public methods pass HexDigest a small function that picks the
 * algorithm from that table, so loading, failure handling and hex conversion stay in one place. A
 * failure at any step gives an empty string.
 */
#include "engine/crypto/Digest.h"

#include "engine/device/SharedLibrary.h"
#include "engine/log/Log.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {
namespace {

// OpenSSL's crypto library is large and most runs take no digest: it is
// loaded at the first one.
struct DigestFunctions {
    decltype(&EVP_MD_CTX_new) CtxNew = nullptr;
    decltype(&EVP_MD_CTX_free) CtxFree = nullptr;
    decltype(&EVP_DigestInit_ex) Init = nullptr;
    decltype(&EVP_DigestUpdate) Update = nullptr;
    decltype(&EVP_DigestFinal_ex) Final = nullptr;
    decltype(&EVP_sha1) Sha1 = nullptr;
    decltype(&EVP_md5) Md5 = nullptr;
};

// Stops at the first missing name; LazyLibrary then clears the table, so a half-filled one is not
// handed out.
bool BindAll(SharedLibrary& lib, DigestFunctions& f) {
    return lib.Bind(f.CtxNew, "EVP_MD_CTX_new") && lib.Bind(f.CtxFree, "EVP_MD_CTX_free") &&
           lib.Bind(f.Init, "EVP_DigestInit_ex") && lib.Bind(f.Update, "EVP_DigestUpdate") &&
           lib.Bind(f.Final, "EVP_DigestFinal_ex") && lib.Bind(f.Sha1, "EVP_sha1") && lib.Bind(f.Md5, "EVP_md5");
}

// Never destroyed: OpenSSL cleans up after itself at exit, and must find itself loaded then.
const DigestFunctions* Crypto() {
    static auto* library = new LazyLibrary<DigestFunctions>("libcrypto.so.3", BindAll, "no digests this run");
    return library->Get();
}

using PickDigest = const EVP_MD* (*)(const DigestFunctions&);

std::string HexDigest(PickDigest pick, std::string_view bytes) {
    const DigestFunctions* f = Crypto();
    if (!f) return {};
    // The deleter is the pointer bound at run time; unique_ptr does not call it for a null
    // context.
    std::unique_ptr<EVP_MD_CTX, decltype(f->CtxFree)> ctx(f->CtxNew(), f->CtxFree);
    const EVP_MD* md = pick(*f);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // Evaluated left to right, so a null context or algorithm never reaches Init.
    if (!ctx || !md || f->Init(ctx.get(), md, nullptr) != 1 || f->Update(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        f->Final(ctx.get(), out, &len) != 1) {
        Log::Error("digest: OpenSSL could not compute the digest");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        // High half first: the byte 0x3f becomes "3f".
        hex.push_back(kHex[out[i] >> 4]);
        hex.push_back(kHex[out[i] & 0x0f]);
    }
    return hex;
}

}  // namespace

std::string Digest::Sha1Hex(std::string_view bytes) {
    return HexDigest([](const DigestFunctions& f) { return f.Sha1(); }, bytes);
}
std::string Digest::Md5Hex(std::string_view bytes) {
    return HexDigest([](const DigestFunctions& f) { return f.Md5(); }, bytes);
}

}  // namespace engine
