// The status words a card operating system answers with (SW1 SW2 as one
// 16-bit value), under the meanings ISO/IEC 7816-4 gives them.
#pragma once

#include <cstdint>

namespace vorlix::sw {

inline constexpr uint16_t kOk = 0x9000;
inline constexpr uint16_t kMoreData = 0x6100;            // | bytes waiting for GET RESPONSE
inline constexpr uint16_t kEndReached = 0x6282;          // end of file or record before Ne bytes
inline constexpr uint16_t kVerificationFailed = 0x6300;  // no counter kept
inline constexpr uint16_t kTriesLeft = 0x63C0;           // | tries left
inline constexpr uint16_t kWrongLength = 0x6700;
inline constexpr uint16_t kChannelNotSupported = 0x6881;
inline constexpr uint16_t kSecureMessagingNotSupported = 0x6882;
inline constexpr uint16_t kChainingNotSupported = 0x6884;
inline constexpr uint16_t kIncompatibleFile = 0x6981;    // command incompatible with file structure
inline constexpr uint16_t kSecurityNotSatisfied = 0x6982;
inline constexpr uint16_t kBlocked = 0x6983;             // authentication method blocked
inline constexpr uint16_t kConditionsNotSatisfied = 0x6985;
inline constexpr uint16_t kNoCurrentEf = 0x6986;
inline constexpr uint16_t kFileNotFound = 0x6A82;
inline constexpr uint16_t kRecordNotFound = 0x6A83;
inline constexpr uint16_t kNotEnoughSpace = 0x6A84;      // in the file
inline constexpr uint16_t kWrongP1P2 = 0x6A86;
inline constexpr uint16_t kReferenceNotFound = 0x6A88;   // key or PIN
inline constexpr uint16_t kOffsetOutOfRange = 0x6B00;
inline constexpr uint16_t kExactLength = 0x6C00;         // | the length to ask for
inline constexpr uint16_t kUnknownInstruction = 0x6D00;
inline constexpr uint16_t kUnknownClass = 0x6E00;

} // namespace vorlix::sw
