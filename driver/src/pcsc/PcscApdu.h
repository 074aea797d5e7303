// The command APDUs of the PC/SC storage-card commands that a contactless
// reader answers itself (class FFh), their status words, and the short
// APDU framing both sides read.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlix::pcsc {

inline constexpr uint8_t kPcscClass = 0xFF;
inline constexpr uint8_t kGetData = 0xCA, kLoadKeys = 0x82, kGeneralAuthenticate = 0x86, kReadBinary = 0xB0,
                         kUpdateBinary = 0xD6, kEnvelope = 0xC2;
// P2 of the increment and decrement command (INS C2h, P1 00h).
inline constexpr uint8_t kIncrementDecrement = 0x03;
inline constexpr uint8_t kKeyInVolatileMemory = 0x00, kKeyInNonVolatileMemory = 0x20;
inline constexpr uint8_t kKeyTypeA = 0x60, kKeyTypeB = 0x61;
inline constexpr uint8_t kIncrementTag = 0xA0, kDecrementTag = 0xA1, kDestinationTag = 0x80, kValueTag = 0x81,
                         kErrorStatusTag = 0xC0;

namespace sw {
inline constexpr uint16_t kOk = 0x9000;
inline constexpr uint16_t kFailed = 0x6300;               // no information given
inline constexpr uint16_t kWrongLength = 0x6700;
inline constexpr uint16_t kNoPreciseDiagnosis = 0x6F00;
inline constexpr uint16_t kIncompatibleStructure = 0x6981; // not a value block
inline constexpr uint16_t kSecurityNotSatisfied = 0x6982;
inline constexpr uint16_t kNonVolatileUnavailable = 0x6987;
inline constexpr uint16_t kKeyNumberInvalid = 0x6988;
inline constexpr uint16_t kKeyLengthWrong = 0x6989;
inline constexpr uint16_t kWrongData = 0x6A80;
inline constexpr uint16_t kFunctionNotSupported = 0x6A81;
inline constexpr uint16_t kWrongParameters = 0x6B00;
inline constexpr uint16_t kInsNotSupported = 0x6D00;
inline constexpr uint16_t kClassNotSupported = 0x6E00;
} // namespace sw

// A short command APDU: header, the data Lc counts, Le (0 means 256).
struct Apdu {
    uint8_t cla = 0, ins = 0, p1 = 0, p2 = 0;
    std::vector<uint8_t> data;
    std::optional<size_t> le;

    // Nothing when the lengths do not add up (an extended APDU included).
    static std::optional<Apdu> parse(const std::vector<uint8_t> &bytes);
    std::vector<uint8_t> bytes() const;
};

// The data of the increment and decrement command: A0h (increment) or A1h
// (decrement) holding the destination block (80h) and the amount (81h,
// 4 bytes, least significant first).
struct ValueChange {
    bool increment = true;
    uint8_t block = 0;
    uint32_t amount = 0;

    static std::optional<ValueChange> parse(const std::vector<uint8_t> &data);
    std::vector<uint8_t> bytes() const;
};

} // namespace vorlix::pcsc
