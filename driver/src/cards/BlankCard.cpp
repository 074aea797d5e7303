#include "driver/src/cards/BlankCard.h"

#include "driver/src/cards/classic/ClassicLayout.h"
#include "driver/src/cards/Iso14443aPicc.h"

#include <algorithm>
#include <array>

namespace vorlix {

namespace {

constexpr uint8_t kCascadeTag = Iso14443aPicc::kCascadeTag;
constexpr uint8_t kUltraLightManufacturer = 0x04;
constexpr std::array<uint8_t, 16> kTransportTrailer{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07,
                                                    0x80, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Bytes 8..15 of a Classic manufacturer block: the maker's production data.
constexpr std::array<uint8_t, 8> kManufacturerData{0x90, 0x56, 0x58, 0x01, 0x23, 0x10, 0x00, 0x26};
constexpr uint8_t kUltraLightInternal = 0x48;

uint8_t xorOf(const uint8_t *bytes, size_t size) {
    uint8_t x = 0;
    for (size_t i = 0; i < size; ++i) x ^= bytes[i];
    return x;
}

std::vector<uint8_t> blankClassic(CardType type, const std::vector<uint8_t> &uid) {
    const CardTypeInfo &info = cardTypeInfo(type);
    std::vector<uint8_t> memory(info.memorySize(), 0);
    std::copy(uid.begin(), uid.end(), memory.begin());
    memory[4] = xorOf(uid.data(), 4);
    memory[5] = info.sak;
    memory[6] = static_cast<uint8_t>(info.atqa & 0xFF);
    memory[7] = static_cast<uint8_t>(info.atqa >> 8);
    std::copy(kManufacturerData.begin(), kManufacturerData.end(), memory.begin() + 8);
    ClassicLayout layout(type);
    for (int sector = 0; sector < layout.sectorCount(); ++sector)
        std::copy(kTransportTrailer.begin(), kTransportTrailer.end(), memory.begin() + layout.trailerOf(sector) * 16);
    return memory;
}

std::vector<uint8_t> blankUltraLight(const std::vector<uint8_t> &uid) {
    std::vector<uint8_t> memory(cardTypeInfo(CardType::UltraLight).memorySize(), 0);
    // Page 0: SN0 SN1 SN2 BCC0 (BCC0 covers the cascade tag); page 1: SN3..SN6;
    // page 2: BCC1, internal byte, the two lock bytes; page 3: OTP, all zero.
    std::copy(uid.begin(), uid.begin() + 3, memory.begin());
    memory[3] = static_cast<uint8_t>(kCascadeTag ^ xorOf(uid.data(), 3));
    std::copy(uid.begin() + 3, uid.end(), memory.begin() + 4);
    memory[8] = xorOf(uid.data() + 3, 4);
    memory[9] = kUltraLightInternal;
    return memory;
}

bool uidInUse(const Bench &bench, const std::vector<uint8_t> &uid) {
    return std::any_of(bench.cards.begin(), bench.cards.end(), [&](const CardRecord &card) { return card.uid == uid; });
}

std::vector<uint8_t> randomUid(CardType type, std::mt19937 &random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> uid(cardTypeInfo(type).uidSize);
    for (uint8_t &b : uid) b = static_cast<uint8_t>(byte(random));
    if (type == CardType::UltraLight) uid[0] = kUltraLightManufacturer;
    return uid;
}

// The first byte of every cascade level must differ from the cascade tag.
bool validUid(const std::vector<uint8_t> &uid) {
    if (uid.size() == 4) return uid[0] != kCascadeTag;
    return uid[3] != kCascadeTag;
}

} // namespace

CardRecord blankCard(CardType type, std::vector<uint8_t> uid, std::string name, Place place) {
    CardRecord card;
    card.memory = type == CardType::UltraLight ? blankUltraLight(uid) : blankClassic(type, uid);
    card.name = std::move(name);
    card.type = type;
    card.uid = std::move(uid);
    card.place = place;
    return card;
}

std::vector<uint8_t> freshUid(CardType type, const Bench &bench, std::mt19937 &random) {
    for (;;) {
        std::vector<uint8_t> uid = randomUid(type, random);
        if (validUid(uid) && !uidInUse(bench, uid)) return uid;
    }
}

std::string freshName(CardType type, Bench &bench) {
    std::string base(cardTypeInfo(type).name);
    for (int n = 1;; ++n) {
        std::string name = base + "-" + std::to_string(n);
        if (!bench.cardNamed(name)) return name;
    }
}

} // namespace vorlix
