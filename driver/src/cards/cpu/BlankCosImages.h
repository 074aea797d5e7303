// The file systems of blank smart cards running the card operating system,
// as the card-type table's blank cards get them, laid out by
// CosImageBuilder in a memory of the given size. Any card family built on
// CardOs may start from them.
//
// A blank CPU card:
//   MF 3F00, name "1PAY.SYS.DDF01"
//     key file 0000: external authentication key 00, DES FFFFFFFFFFFFFFFF
//     EF 0001  transparent, 32 bytes, SFI 1, read always, update after key 00
//     DF 1001, name F0 56 43 50 55 01
//       key file 0000: external authentication key 01, 3DES
//         00112233445566778899AABBCCDDEEFF; internal authentication key 02,
//         the same value; PIN 01 = 12 34 56, three tries
//       EF 0015  transparent, 64 bytes, SFI 21, read always, update after PIN 01
//       EF 0016  transparent, 32 bytes, SFI 22, read and update after key 01
//       EF 0017  5 records of 16 bytes, SFI 23, read always, update after PIN 01
// A blank SAM holds the keys that answer those challenges with INTERNAL
// AUTHENTICATE:
//   MF 3F00, name "VIRTUAL.SAM"
//     key file 0000: external authentication key 00, DES FFFFFFFFFFFFFFFF;
//       internal authentication key 00, DES FFFFFFFFFFFFFFFF; internal
//       authentication key 01, 3DES 00112233445566778899AABBCCDDEEFF
//     EF 0001  transparent, 16 bytes, SFI 1, read always, update after key 00:
//       the serial number, then zeros
// Every EF is zero; TA1 is 11h, the protocols the caller's. The historical
// bytes: 80h (compact-TLV), card service data 31 80 (selection by full DF
// name), card capabilities 73 F0 21 00 (selection by full and partial name,
// path and identifier), and the card issuer's data (tag 5) with the serial
// number, of at most 7 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlix {

std::vector<uint8_t> blankCpuCardImage(size_t memorySize, uint8_t protocols, const std::vector<uint8_t> &serial);
std::vector<uint8_t> blankSamImage(size_t memorySize, uint8_t protocols, const std::vector<uint8_t> &serial);

} // namespace vorlix
