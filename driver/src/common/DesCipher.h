// DES in ECB mode over whole 8-byte blocks: an 8-byte key selects single DES,
// a 16-byte key two-key triple DES (EDE: encrypt K1, decrypt K2, encrypt K1).
#pragma once

#include <cstdint>

namespace vorlix {

enum class DesDirection { Encrypt, Decrypt };

// False, with out untouched, when the length is not a non-zero multiple of 8
// or the key length is neither 8 nor 16. out may be the same buffer as in.
bool desEcb(DesDirection direction, const uint8_t *in, int length, const uint8_t *key, int keyLength, uint8_t *out);

} // namespace vorlix
