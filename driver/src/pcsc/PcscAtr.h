// The answers to reset a PC/SC contactless reader gives for the cards in
// its field: a memory card's storage-card ATR (the registered application
// identifier of the PC/SC storage-card commands, the standard the card
// follows and the card's name), and an ISO 14443-4 card's ATR around its
// historical bytes. Both offer T=0 and T=1 (TD1 80h, TD2 01h) and end with
// their check byte.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlix::pcsc {

// The standard byte: the ISO 14443 or ISO 15693 part the card follows.
inline constexpr uint8_t kIso14443TypeA3 = 0x03, kIso14443TypeB3 = 0x07, kIso15693Part3 = 0x0B;
// Card names of the PC/SC registry.
inline constexpr uint16_t kMifare1K = 0x0001, kMifare4K = 0x0002, kMifareUltraLight = 0x0003, kTagIt = 0x0012,
                          kIcodeSli = 0x0014;

inline constexpr size_t kMaxHistoricalBytes = 15;

std::vector<uint8_t> storageCardAtr(uint8_t standard, uint16_t cardName);
// Historical bytes past 15 are cut, as the ATR cannot count more.
std::vector<uint8_t> smartCardAtr(const std::vector<uint8_t> &historical);

// What the ATR of a card in a contactless reader says.
struct ContactlessAtr {
    bool storageCard = false;   // the storage-card ATR: standard and name below
    uint8_t standard = 0;
    uint16_t cardName = 0;
    std::vector<uint8_t> historical; // the historical bytes, whatever the card
};
// Nothing when the bytes are no well-formed ATR (lengths that do not add
// up, a wrong check byte).
std::optional<ContactlessAtr> readContactlessAtr(const std::vector<uint8_t> &atr);

} // namespace vorlix::pcsc
