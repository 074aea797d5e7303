#include "driver/src/common/DesCipher.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vorlix {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Single DES is EDE with K1 = K2; OpenSSL's default provider offers only the
// EDE forms, so both key lengths go through the two-key EDE cipher.
std::vector<uint8_t> edeKey(const uint8_t *key, int keyLength) {
    std::vector<uint8_t> k(key, key + keyLength);
    if (keyLength == 8) k.insert(k.end(), key, key + 8);
    return k;
}

} // namespace

bool desEcb(DesDirection direction, const uint8_t *in, int length, const uint8_t *key, int keyLength, uint8_t *out) {
    if (length <= 0 || length % 8 != 0 || (keyLength != 8 && keyLength != 16)) return false;
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return false;
    std::vector<uint8_t> k = edeKey(key, keyLength);
    int encrypt = direction == DesDirection::Encrypt ? 1 : 0;
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, k.data(), nullptr, encrypt) != 1) return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::vector<uint8_t> result(static_cast<size_t>(length));
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), result.data(), &written, in, length) != 1 || written != length) return false;
    std::memcpy(out, result.data(), result.size());
    return true;
}

} // namespace vorlix
