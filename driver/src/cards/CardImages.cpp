#include "driver/src/cards/CardImages.h"

#include "driver/src/cards/at24/At24Family.h"
#include "driver/src/cards/at88rf020/At88rf020Family.h"
#include "driver/src/cards/at88sc1608/At1608Family.h"
#include "driver/src/cards/classic/ClassicFamily.h"
#include "driver/src/cards/iso15693/LabelFamily.h"
#include "driver/src/cards/shortrange/ShortRangeFamily.h"
#include "driver/src/cards/trh1064/Trh1064Family.h"
#include "driver/src/cards/ultralight/UltraLightFamily.h"

#include <algorithm>
#include <array>

namespace vorlix {

using cardfiles::CardImage;
using cardfiles::CardKind;

namespace {

constexpr std::array<CardType, 4> kLabels = {kIcodeSli, kTagIt, kSrf55v02p, kSrf55v10p};

bool isLabel(CardType type) { return std::find(kLabels.begin(), kLabels.end(), type) != kLabels.end(); }

std::string sizeText(size_t bytes) { return std::to_string(bytes) + " bytes"; }

} // namespace

std::optional<CardKind> imageKindOf(CardType type) {
    if (type == kMifare1K || type == kMifare4K) return CardKind::Classic;
    if (type == kUltraLight) return CardKind::UltraLight;
    if (type == kSr176) return CardKind::Sr176;
    if (type == kSrix4k) return CardKind::Srix4k;
    if (isLabel(type)) return CardKind::Iso15693;
    for (CardType raw : {kAt24C01, kAt24C02, kAt24C04, kAt24C08, kAt24C16, kAt24C32, kAt24C64, kAt88Sc1608, kAt88rf020,
                         kTrh1064})
        if (type == raw) return CardKind::Raw;
    return std::nullopt;
}

CardImage imageOfCard(const CardRecord &card) {
    const CardTypeInfo &info = cardTypeInfo(card.type);
    CardKind kind = imageKindOf(card.type).value_or(CardKind::Raw);
    if (kind != CardKind::Iso15693) {
        CardImage image = CardImage::whole(kind, card.memory);
        image.uid = card.uid;
        if (kind == CardKind::Classic) {
            image.atqa = info.atqa;
            image.sak = info.sak;
        }
        return image;
    }
    LabelGeometry g = labelGeometry(card.type);
    CardImage image = CardImage::whole(kind, std::vector<uint8_t>(card.memory.begin(), card.memory.begin() + static_cast<long>(g.systemOffset())));
    image.blockSize = g.blockSize;
    image.uid = card.uid;
    const uint8_t *system = card.memory.data() + g.systemOffset();
    image.dsfid = system[LabelGeometry::kDsfid];
    image.afi = system[LabelGeometry::kAfi];
    image.dsfidLocked = system[LabelGeometry::kLockFlags] & LabelGeometry::kDsfidLocked;
    image.afiLocked = system[LabelGeometry::kLockFlags] & LabelGeometry::kAfiLocked;
    image.locked.resize(g.blocks);
    for (size_t b = 0; b < g.blocks; ++b) image.locked[b] = (system[LabelGeometry::kLockBits + b / 8] >> (b % 8)) & 1;
    return image;
}

namespace {

CardFromImage matchCard(const CardImage &image, std::optional<CardType> named) {
    CardFromImage made;
    std::string kind(cardfiles::kindName(image.kind));
    if (named) {
        std::optional<CardKind> namedKind = imageKindOf(*named);
        if (!namedKind) {
            made.error = std::string(named->name()) + " is no memory card: no image makes one";
            return made;
        }
        if (*namedKind != image.kind) {
            made.error = "the file holds an image of " + kind + ", not of " + std::string(named->name());
            return made;
        }
        made.type = *named;
    } else if (image.kind == CardKind::Classic) {
        if (image.bytes.size() == cardTypeInfo(kMifare1K).memorySize()) made.type = kMifare1K;
        else if (image.bytes.size() == cardTypeInfo(kMifare4K).memorySize()) made.type = kMifare4K;
    } else if (image.kind == CardKind::UltraLight) {
        made.type = kUltraLight;
    } else if (image.kind == CardKind::Sr176) {
        made.type = kSr176;
    } else if (image.kind == CardKind::Srix4k) {
        made.type = kSrix4k;
    } else if (image.kind == CardKind::Iso15693) {
        for (CardType label : kLabels) {
            LabelGeometry g = labelGeometry(label);
            if (g.blockSize == image.blockSize && g.blocks == image.blockCount()) made.type = label;
        }
        if (!made.type) {
            made.error = "no label of the bench has " + std::to_string(image.blockCount()) + " blocks of " +
                         std::to_string(image.blockSize) + " bytes";
            return made;
        }
    }
    if (!made.type) {
        made.error = "the bench has no " + kind + " card of " + sizeText(image.bytes.size()) +
                     (image.kind == CardKind::Raw ? "" : ": name the type (--type)");
        return made;
    }
    const CardTypeInfo &info = cardTypeInfo(*made.type);
    std::string typeName(info.name);
    if (image.kind == CardKind::Iso15693) {
        LabelGeometry g = labelGeometry(*made.type);
        if (g.blockSize != image.blockSize || g.blocks != image.blockCount()) {
            made.error = "the image has " + std::to_string(image.blockCount()) + " blocks of " +
                         std::to_string(image.blockSize) + " bytes; a " + typeName + " label has " +
                         std::to_string(g.blocks) + " of " + std::to_string(g.blockSize);
            return made;
        }
    } else if (image.bytes.size() != info.memorySize()) {
        made.error = "the image holds " + sizeText(image.bytes.size()) + "; a " + typeName + " card's memory is " +
                     sizeText(info.memorySize());
        return made;
    }
    if (!image.uid.empty() && image.uid.size() != info.uidSize) {
        made.error = "the image's UID has " + std::to_string(image.uid.size()) + " bytes; a " + typeName + " card's has " +
                     std::to_string(info.uidSize);
        return made;
    }
    made.uid = image.uid;
    return made;
}

} // namespace

CardFromImage cardFromImage(const CardImage &image, std::optional<CardType> named) {
    CardFromImage made = matchCard(image, named);
    if (!made.error.empty()) made.type.reset();
    return made;
}

std::vector<uint8_t> memoryFromImage(const CardImage &image, CardType type, const std::vector<uint8_t> &uid,
                                     size_t &unknownBytes) {
    const CardTypeInfo &info = cardTypeInfo(type);
    std::vector<uint8_t> memory = info.blankMemory(info, uid);
    unknownBytes = 0;
    for (size_t i = 0; i < image.bytes.size() && i < memory.size(); ++i) {
        if (image.known[i]) memory[i] = image.bytes[i];
        else ++unknownBytes;
    }
    if (image.kind == CardKind::Iso15693) {
        LabelGeometry g = labelGeometry(type);
        uint8_t *system = memory.data() + g.systemOffset();
        if (image.dsfid) system[LabelGeometry::kDsfid] = *image.dsfid;
        if (image.afi) system[LabelGeometry::kAfi] = *image.afi;
        system[LabelGeometry::kLockFlags] = static_cast<uint8_t>((image.dsfidLocked ? LabelGeometry::kDsfidLocked : 0) |
                                                                 (image.afiLocked ? LabelGeometry::kAfiLocked : 0));
        std::fill(system + LabelGeometry::kLockBits, system + g.systemSize(), 0);
        for (size_t b = 0; b < g.blocks && b < image.locked.size(); ++b)
            if (image.locked[b]) system[LabelGeometry::kLockBits + b / 8] |= static_cast<uint8_t>(1 << (b % 8));
    }
    return memory;
}

} // namespace vorlix
