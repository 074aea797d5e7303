#include "driver/src/cards/DemoBench.h"

#include "driver/src/cards/BlankCard.h"
#include "driver/src/cards/at24/At24Family.h"
#include "driver/src/cards/at88rf020/At88rf020Family.h"
#include "driver/src/cards/at88sc1608/At1608Family.h"
#include "cardfacts/At1608Layout.h"
#include "driver/src/cards/classic/ClassicFamily.h"
#include "driver/src/cards/desfire/DesfireFamily.h"
#include "driver/src/cards/desfire/DesfireLayout.h"
#include "driver/src/cards/cpu/CpuCardFamily.h"
#include "driver/src/cards/iso15693/LabelFamily.h"
#include "driver/src/cards/shc1102/Shc1102Family.h"
#include "driver/src/cards/shortrange/ShortRangeFamily.h"
#include "driver/src/cards/trh1064/Trh1064Family.h"
#include "driver/src/cards/typeacpu/TypeACpuFamily.h"
#include "driver/src/cards/typebcpu/TypeBCpuFamily.h"
#include "driver/src/cards/ultralight/UltraLightFamily.h"

namespace vorlix {

namespace {

// A blank AT88SC1608 whose issuer chose the secret seed of the cipher's
// published example (its cryptogram is still the blank FFh bytes), so that
// the example's Q0 authenticates it once.
CardRecord demoAt1608() {
    CardRecord card = blankCard(kAt88Sc1608, {0x16, 0x08, 0x00, 0x00, 0x00, 0x00, 0x01}, "demo-1608", Place::Shelf);
    const uint8_t gc[] = {0x4F, 0x79, 0x4A, 0x46, 0x3F, 0xF8, 0x1D, 0x81};
    std::copy(std::begin(gc), std::end(gc), card.memory.begin() + cardfacts::at1608::kSecretSeed);
    return card;
}

// A DESFire-class card with one application (AID 000001h, three DES keys,
// all zeros as a new card has them) holding two plain standard data files
// anyone may read and write, 01h of 32 bytes and 02h of 128, and two that
// need a key: 03h (32 bytes, enciphered) read with key 1 and written with
// key 2, and 04h (32 bytes, MACed) that anyone reads and key 1 writes.
CardRecord demoDesfire() {
    CardRecord card =
        blankCard(kDesfire, {0x04, 0x52, 0x7C, 0x1A, 0x93, 0x2E, 0x80}, "demo-desfire", Place::Shelf);
    DesfireLayout layout(card.memory);
    constexpr uint32_t kAid = 0x000001;
    constexpr uint16_t kEveryone = 0xEEEE, kReadKey1WriteKey2 = 0x1200, kReadFreeWriteKey1 = 0xE110;
    layout.addApplication(kAid, desfire::kFactoryKeySettings, 3);
    int application = layout.application(kAid)->entry;
    layout.addStandardFile(application, 0x01, desfire::kPlain, kEveryone, 32);
    layout.addStandardFile(application, 0x02, desfire::kPlain, kEveryone, 128);
    layout.addStandardFile(application, 0x03, desfire::kEnciphered, kReadKey1WriteKey2, 32);
    layout.addStandardFile(application, 0x04, desfire::kMaced, kReadFreeWriteKey1, 32);
    return card;
}

} // namespace

Bench demoBench() {
    Bench bench;
    // The sixth character of the model text names the card families a reader
    // supports; 'F' is all of them.
    bench.reader.model = kDemoModel;
    bench.reader.ports = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    bench.reader.deviceNumber = 0x0001;
    bench.cards.push_back(blankCard(kMifare1K, {0x5C, 0x3E, 0x9A, 0x21}, "demo-1k", Place::Field));
    bench.cards.push_back(blankCard(kMifare4K, {0x7D, 0x10, 0xE4, 0x62}, "demo-4k", Place::Shelf));
    bench.cards.push_back(
        blankCard(kUltraLight, {0x04, 0xA3, 0x5B, 0x12, 0xC4, 0x6F, 0x80}, "demo-ul", Place::Shelf));
    bench.cards.push_back(blankCard(kShc1102, {0x3A, 0x91, 0x5E, 0x27}, "demo-shc1102", Place::Shelf));
    bench.cards.push_back(
        blankCard(kIcodeSli, {0xE0, 0x04, 0x01, 0x00, 0x7A, 0x3C, 0x21, 0x98}, "demo-sli", Place::Shelf));
    bench.cards.push_back(
        blankCard(kTagIt, {0xE0, 0x07, 0x80, 0x4B, 0x21, 0x9C, 0x06, 0xD3}, "demo-tagit", Place::Shelf));
    bench.cards.push_back(
        blankCard(kSrf55v02p, {0xE0, 0x05, 0x12, 0x8C, 0x44, 0xA1, 0x30, 0x7E}, "demo-srf02", Place::Shelf));
    bench.cards.push_back(
        blankCard(kSrf55v10p, {0xE0, 0x05, 0x00, 0x93, 0x5D, 0x27, 0xC8, 0x11}, "demo-srf10", Place::Shelf));
    // The ISO 14443-B memory cards and the short-range chips, on the shelf.
    bench.cards.push_back(blankCard(kAt88rf020, {0x2A, 0x6D, 0x91, 0x04}, "demo-at88rf020", Place::Shelf));
    bench.cards.push_back(
        blankCard(kSr176, {0xD0, 0x02, 0x1B, 0x5E, 0x33, 0x07, 0xA4, 0x6C}, "demo-sr176", Place::Shelf));
    bench.cards.push_back(
        blankCard(kSrix4k, {0xD0, 0x02, 0x0E, 0x81, 0x4F, 0x22, 0x9D, 0x3B}, "demo-srix4k", Place::Shelf));
    bench.cards.push_back(
        blankCard(kTrh1064, {0x10, 0x64, 0x5A, 0x3C, 0x00, 0x00, 0x21, 0x7E}, "demo-trh1064", Place::Shelf));
    // One of each contact memory card, on the shelf until placed in the slot.
    const CardType at24[] = {kAt24C01, kAt24C02, kAt24C04, kAt24C08, kAt24C16, kAt24C32, kAt24C64};
    uint8_t serial = 0x01;
    for (CardType type : at24) {
        std::string name = "demo-" + std::string(type.name()).substr(2); // demo-24c01 ...
        bench.cards.push_back(blankCard(type, {0x24, 0xC0, 0x00, serial++}, name, Place::Shelf));
    }
    bench.cards.push_back(demoAt1608());
    // A CPU card and a SAM with their blank file systems, for the two slots.
    bench.cards.push_back(blankCard(kCpuCard, {0xC9, 0x0E, 0x31, 0x5A}, "demo-cpu", Place::Shelf));
    bench.cards.push_back(blankCard(kSamCard, {0x5A, 0x4D, 0x00, 0x01}, "demo-sam", Place::Shelf));
    // The contactless smart cards: type A CPU card, DESFire-class card, type B CPU card.
    bench.cards.push_back(blankCard(kTypeACpuCard, {0x3B, 0x8E, 0x21, 0x7D}, "demo-pro", Place::Shelf));
    bench.cards.push_back(demoDesfire());
    bench.cards.push_back(blankCard(kTypeBCpuCard, {0x5C, 0x1D, 0x9E, 0x42}, "demo-typeb", Place::Shelf));
    return bench;
}

} // namespace vorlix
