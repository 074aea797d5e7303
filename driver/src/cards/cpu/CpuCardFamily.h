// The contact smart cards that run the card operating system: the CPU card
// of the contact slot and the SAM of the SAM slot, both modelled by
// CosContactCard, with 2 KB of EEPROM holding the file system (CosLayout.h)
// and a 4-byte serial number of their own (the UID on the bench).
//
// A blank CPU card (T=0, TA1 11h):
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
// A blank SAM (T=0 and T=1, TA1 11h) holds the keys that answer those
// challenges with INTERNAL AUTHENTICATE:
//   MF 3F00, name "VIRTUAL.SAM"
//     key file 0000: external authentication key 00, DES FFFFFFFFFFFFFFFF;
//       internal authentication key 00, DES FFFFFFFFFFFFFFFF; internal
//       authentication key 01, 3DES 00112233445566778899AABBCCDDEEFF
//     EF 0001  transparent, 16 bytes, SFI 1, read always, update after key 00:
//       the serial number, then zeros
// Every EF is zero. The historical bytes: 80h (compact-TLV), card service
// data 31 80 (selection by full DF name), card capabilities 73 F0 21 00
// (selection by full and partial name, path and identifier), and the card
// issuer's data 54 with the serial number.
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kCpuCard = "cpu-card";
inline constexpr CardType kSamCard = "sam";

// The entry of kCpuCard or kSamCard.
CardTypeInfo cpuCardType(CardType type);

} // namespace vorlix
