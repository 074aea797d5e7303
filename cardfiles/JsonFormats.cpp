// The JSON images: "mfc v2" and "mfcard" (Mifare Classic), "mfu"
// (UltraLight), "sr176" and "srix4k", "iso15693". Blocks are members named by
// their decimal number; a block the file leaves out is not known.
#include "cardfiles/JsonChecks.h"
#include "cardfiles/ImageFormats.h"

#include "cardfiles/AccessText.h"
#include "cardfiles/HexText.h"
#include "cardfacts/ClassicLayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace cardfiles {

std::string saveJson(const CardImage &image);

namespace {

using json = nlohmann::ordered_json;

constexpr int kMaxDepth = 16;

struct Refused {
    ImageError error;
};

[[noreturn]] void refuse(ImageError e) { throw Refused{std::move(e)}; }

[[noreturn]] void wrongType(const std::string &member, const std::string &what) {
    ImageError e{ImageProblem::JsonType};
    e.subject = member;
    e.detail = what;
    refuse(e);
}

json parse(std::string_view text) {
    if (jsonNestingDepth(text, kMaxDepth) > kMaxDepth) {
        ImageError e{ImageProblem::JsonDepth};
        e.expected = kMaxDepth;
        refuse(e);
    }
    std::string twice;
    try {
        json root = json::parse(text.begin(), text.end(), twinMemberWatch<json>(twice));
        if (!twice.empty()) {
            ImageError e{ImageProblem::JsonTwice};
            e.subject = twice;
            refuse(e);
        }
        return root;
    } catch (const json::parse_error &bad) {
        ImageError e{ImageProblem::JsonSyntax};
        e.offset = bad.byte > 0 ? bad.byte - 1 : 0;
        std::string what = bad.what();
        size_t colon = what.find("error: ");
        e.detail = colon == std::string::npos ? what : what.substr(colon + 7);
        refuse(e);
    } catch (const json::exception &bad) { // a number beyond what a double holds, say
        ImageError e{ImageProblem::JsonSyntax};
        std::string what = bad.what();
        size_t colon = what.find("] ");
        e.detail = colon == std::string::npos ? what : what.substr(colon + 2);
        refuse(e);
    }
}

const json *find(const json &object, const std::string &name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

const json &need(const json &object, const std::string &name, const std::string &path) {
    const json *value = find(object, name);
    if (!value) {
        ImageError e{ImageProblem::JsonMember};
        e.subject = path;
        refuse(e);
    }
    return *value;
}

const json &needObject(const json &object, const std::string &name, const std::string &path) {
    const json &value = need(object, name, path);
    if (!value.is_object()) wrongType(path, "an object");
    return value;
}

// Exactly `count` bytes of hex; "-" digits allowed where `dashes`.
std::vector<uint8_t> hexBytes(const json &value, size_t count, const std::string &path) {
    std::string what = std::to_string(2 * count) + " hex digits";
    if (!value.is_string()) wrongType(path, what);
    const std::string &text = value.get_ref<const std::string &>();
    std::vector<uint8_t> bytes(count);
    std::vector<bool> known(count);
    if (text.size() != 2 * count || decodeHex(text, bytes.data(), known.begin(), count, false) != std::string::npos)
        wrongType(path, what);
    return bytes;
}

// Hex of any even length up to `most` bytes.
std::vector<uint8_t> hexOfSize(const json &value, size_t most, const std::string &path) {
    std::string what = "hex digits, two a byte, at most " + std::to_string(most) + " bytes";
    if (!value.is_string()) wrongType(path, what);
    size_t size = value.get_ref<const std::string &>().size();
    if (size % 2 != 0 || size / 2 > most || size == 0) wrongType(path, what);
    return hexBytes(value, size / 2, path);
}

// A block member's number, 0..limit - 1, written as plain decimal.
size_t blockNumber(const std::string &name, size_t limit, const std::function<bool(size_t)> &valid = {}) {
    bool digits = !name.empty() && name.size() <= 4 &&
                  std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    size_t number = digits ? static_cast<size_t>(std::stoul(name)) : limit;
    if (number >= limit || (valid && !valid(number))) {
        ImageError e{ImageProblem::BlockNumber};
        e.subject = name;
        e.expected = limit;
        refuse(e);
    }
    return number;
}

// The blocks of the file, each decoded into the image at its offset.
void readBlocks(const json &blocks, CardImage &image, size_t blockSize, const std::function<size_t(size_t)> &offsetOf,
                size_t limit, const std::function<bool(size_t)> &valid = {}) {
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        size_t number = blockNumber(it.key(), limit, valid);
        ImageError e{ImageProblem::BlockValue};
        e.block = number;
        e.expected = 2 * blockSize;
        if (!it->is_string()) {
            e.detail = it->dump().substr(0, 40);
            refuse(e);
        }
        const std::string &text = it->get_ref<const std::string &>();
        size_t offset = offsetOf(number);
        if (text.size() != 2 * blockSize ||
            decodeHex(text, image.bytes.data() + offset, image.known.begin() + static_cast<std::ptrdiff_t>(offset),
                      blockSize, true) != std::string::npos) {
            e.detail = text.substr(0, 40);
            refuse(e);
        }
    }
}

size_t highestBlock(const json &blocks, size_t limit) {
    size_t highest = 0;
    for (auto it = blocks.begin(); it != blocks.end(); ++it) highest = std::max(highest, blockNumber(it.key(), limit));
    return highest;
}

CardImage emptyImage(CardKind kind, size_t size, size_t blockSize) {
    CardImage image;
    image.kind = kind;
    image.bytes.assign(size, 0);
    image.known.assign(size, false);
    image.blockSize = blockSize;
    return image;
}

void readUid(const json &card, CardImage &image, const std::string &path, size_t most) {
    if (const json *uid = find(card, "UID")) image.uid = hexOfSize(*uid, most, path + ".UID");
}

CardImage classicFromJson(const json &root, bool keys) {
    const json &blocks = needObject(root, "blocks", "blocks");
    size_t highest = highestBlock(blocks, 256);
    const json *sectorKeys = keys ? find(root, "SectorKeys") : nullptr;
    if (sectorKeys && !sectorKeys->is_object()) wrongType("SectorKeys", "an object");
    cardfacts::ClassicLayout largest(256);
    if (sectorKeys)
        for (auto it = sectorKeys->begin(); it != sectorKeys->end(); ++it)
            highest = std::max(highest, static_cast<size_t>(largest.trailerOf(static_cast<int>(blockNumber(it.key(), 40)))));
    CardImage image = emptyImage(CardKind::Classic, classicSizeFor(highest + 1), 16);
    readBlocks(blocks, image, 16, [](size_t b) { return b * 16; }, image.bytes.size() / 16);
    if (keys) {
        // Keys cannot be read from a card: a trailer's key is known where
        // SectorKeys gives it, and nowhere else.
        cardfacts::ClassicLayout layout(static_cast<int>(image.bytes.size() / 16));
        for (int s = 0; s < layout.sectorCount(); ++s)
            for (size_t at : {size_t{0}, size_t{10}}) {
                size_t offset = static_cast<size_t>(layout.trailerOf(s)) * 16 + at;
                for (size_t i = 0; i < 6; ++i) {
                    image.known[offset + i] = false;
                    image.bytes[offset + i] = 0;
                }
            }
        if (sectorKeys)
            for (auto it = sectorKeys->begin(); it != sectorKeys->end(); ++it) {
                int sector = static_cast<int>(blockNumber(it.key(), static_cast<size_t>(layout.sectorCount())));
                std::string path = "SectorKeys." + it.key();
                if (!it->is_object()) wrongType(path, "an object");
                for (bool keyB : {false, true})
                    if (const json *key = find(*it, keyB ? "KeyB" : "KeyA")) {
                        std::vector<uint8_t> bytes = hexBytes(*key, 6, path + (keyB ? ".KeyB" : ".KeyA"));
                        Key k;
                        std::copy(bytes.begin(), bytes.end(), k.begin());
                        setSectorKey(image, sector, keyB, k);
                    }
            }
        if (const json *card = find(root, "Card")) {
            if (!card->is_object()) wrongType("Card", "an object");
            readUid(*card, image, "Card", 10);
            if (const json *atqa = find(*card, "ATQA")) {
                std::vector<uint8_t> b = hexBytes(*atqa, 2, "Card.ATQA");
                image.atqa = static_cast<uint16_t>(b[0] | b[1] << 8); // low byte first, as the card sends it
            }
            if (const json *sak = find(*card, "SAK")) image.sak = hexBytes(*sak, 1, "Card.SAK")[0];
        }
    }
    if (image.uid.empty() && std::all_of(image.known.begin(), image.known.begin() + 4, [](bool k) { return k; }))
        image.uid.assign(image.bytes.begin(), image.bytes.begin() + 4);
    return image;
}

CardImage ultraLightFromJson(const json &root) {
    const json &blocks = needObject(root, "blocks", "blocks");
    size_t pages = std::max<size_t>(highestBlock(blocks, 256) + 1, 16);
    CardImage image = emptyImage(CardKind::UltraLight, pages * 4, 4);
    readBlocks(blocks, image, 4, [](size_t b) { return b * 4; }, pages);
    if (const json *card = find(root, "Card")) {
        if (!card->is_object()) wrongType("Card", "an object");
        readUid(*card, image, "Card", 10);
    }
    return image;
}

CardImage shortRangeFromJson(const json &root, CardKind kind) {
    const json &blocks = needObject(root, "blocks", "blocks");
    bool srix = kind == CardKind::Srix4k;
    CardImage image = srix ? emptyImage(kind, kSrix4kImageSize, 4) : emptyImage(kind, kSr176ImageSize, 2);
    auto offsetOf = [srix](size_t b) { return srix ? (b == kSrix4kSystemAddress ? kSrix4kBlocks : b) * 4 : b * 2; };
    auto valid = [srix](size_t b) { return srix ? b < kSrix4kBlocks || b == kSrix4kSystemAddress : b < 16; };
    readBlocks(blocks, image, srix ? 4 : 2, offsetOf, srix ? 256 : 16, valid);
    if (const json *card = find(root, "Card")) {
        if (!card->is_object()) wrongType("Card", "an object");
        readUid(*card, image, "Card", 8);
    }
    return image;
}

size_t number(const json &value, const std::string &path, size_t low, size_t high) {
    if (!value.is_number_unsigned() || value.get<uint64_t>() < low || value.get<uint64_t>() > high)
        wrongType(path, "a whole number " + std::to_string(low) + ".." + std::to_string(high));
    return static_cast<size_t>(value.get<uint64_t>());
}

bool flag(const json &object, const std::string &name, const std::string &path) {
    const json *value = find(object, name);
    if (!value) return false;
    if (!value->is_boolean()) wrongType(path, "true or false");
    return value->get<bool>();
}

CardImage labelFromJson(const json &root) {
    const json &card = needObject(root, "Card", "Card");
    size_t blockSize = number(need(card, "BlockSize", "Card.BlockSize"), "Card.BlockSize", 1, 32);
    size_t blockCount = number(need(card, "BlockCount", "Card.BlockCount"), "Card.BlockCount", 1, 256);
    CardImage image = emptyImage(CardKind::Iso15693, blockSize * blockCount, blockSize);
    image.uid = hexBytes(need(card, "UID", "Card.UID"), 8, "Card.UID");
    if (const json *dsfid = find(card, "DSFID")) image.dsfid = hexBytes(*dsfid, 1, "Card.DSFID")[0];
    if (const json *afi = find(card, "AFI")) image.afi = hexBytes(*afi, 1, "Card.AFI")[0];
    image.dsfidLocked = flag(card, "DSFIDLocked", "Card.DSFIDLocked");
    image.afiLocked = flag(card, "AFILocked", "Card.AFILocked");
    readBlocks(needObject(root, "blocks", "blocks"), image, blockSize, [blockSize](size_t b) { return b * blockSize; },
               blockCount);
    image.locked.assign(blockCount, false);
    if (const json *locked = find(root, "LockedBlocks")) {
        if (!locked->is_array()) wrongType("LockedBlocks", "a list of block numbers");
        for (const json &b : *locked) image.locked[number(b, "LockedBlocks", 0, blockCount - 1)] = true;
    }
    return image;
}

json blocksOf(const CardImage &image, size_t blockSize, const std::function<std::string(size_t)> &nameOf) {
    json blocks = json::object();
    size_t count = image.bytes.size() / blockSize;
    for (size_t b = 0; b < count; ++b) {
        size_t offset = b * blockSize;
        bool any = std::any_of(image.known.begin() + static_cast<std::ptrdiff_t>(offset),
                               image.known.begin() + static_cast<std::ptrdiff_t>(offset + blockSize),
                               [](bool k) { return k; });
        // The last block always stands in the file: it says the card's size.
        if (!any && b + 1 != count) continue;
        std::string text = hexOf(image.bytes.data() + offset, blockSize);
        for (size_t i = 0; i < blockSize; ++i)
            if (!image.known[offset + i]) text.replace(2 * i, 2, "--");
        blocks[nameOf(b)] = text;
    }
    return blocks;
}

std::string decimal(size_t b) { return std::to_string(b); }

json classicToJson(const CardImage &image) {
    cardfacts::ClassicLayout layout(static_cast<int>(image.bytes.size() / 16));
    // Keys go to SectorKeys; a trailer's key bytes in blocks are 00 where the
    // key is not known, as other writers of the format have them.
    CardImage blocksImage = image;
    for (int s = 0; s < layout.sectorCount(); ++s)
        for (size_t at : {size_t{0}, size_t{10}}) {
            size_t offset = static_cast<size_t>(layout.trailerOf(s)) * 16 + at;
            for (size_t i = 0; i < 6; ++i) blocksImage.known[offset + i] = true;
        }
    json card = json::object();
    if (!image.uid.empty()) card["UID"] = hexOf(image.uid);
    if (image.atqa) {
        uint8_t atqa[2] = {static_cast<uint8_t>(*image.atqa & 0xFF), static_cast<uint8_t>(*image.atqa >> 8)};
        card["ATQA"] = hexOf(atqa, 2);
    }
    if (image.sak) card["SAK"] = hexOf(&*image.sak, 1);
    json keys = json::object();
    for (int s = 0; s < layout.sectorCount(); ++s) {
        json entry = json::object();
        for (bool keyB : {false, true})
            if (std::optional<Key> key = sectorKey(image, s, keyB)) entry[keyB ? "KeyB" : "KeyA"] = hexOf(key->data(), 6);
        size_t access = static_cast<size_t>(layout.trailerOf(s)) * 16 + 6;
        if (std::all_of(image.known.begin() + static_cast<std::ptrdiff_t>(access),
                        image.known.begin() + static_cast<std::ptrdiff_t>(access + 4), [](bool k) { return k; })) {
            entry["AccessConditions"] = hexOf(image.bytes.data() + access, 4);
            json words = json::object();
            for (const AccessLine &line : accessInWords(layout, s, image.bytes.data() + access)) words[line.what] = line.words;
            entry["AccessConditionsText"] = words;
        }
        if (!entry.empty()) keys[decimal(static_cast<size_t>(s))] = entry;
    }
    json root = {{"Created", "Tolvane"}, {"FileType", "mfc v2"}, {"Card", card}};
    root["blocks"] = blocksOf(blocksImage, 16, decimal);
    root["SectorKeys"] = keys;
    return root;
}

} // namespace

LoadedImage loadJson(std::string_view content, std::optional<CardKind> expected) {
    LoadedImage result;
    result.format = ImageFormat::Json;
    try {
        json root = parse(content);
        if (!root.is_object()) wrongType("(the file)", "an object");
        const json &type = need(root, "FileType", "FileType");
        if (!type.is_string()) wrongType("FileType", "a string");
        const std::string &name = type.get_ref<const std::string &>();
        if (name == "mfc v2") result.image = classicFromJson(root, true);
        else if (name == "mfcard") result.image = classicFromJson(root, false);
        else if (name == "mfu") result.image = ultraLightFromJson(root);
        else if (name == "sr176") result.image = shortRangeFromJson(root, CardKind::Sr176);
        else if (name == "srix4k") result.image = shortRangeFromJson(root, CardKind::Srix4k);
        else if (name == "iso15693") result.image = labelFromJson(root);
        else {
            ImageError e{ImageProblem::JsonFileType};
            e.detail = name.substr(0, 40);
            refuse(e);
        }
    } catch (const Refused &refused) {
        result.image.reset();
        result.error = refused.error;
    }
    (void)expected; // the caller compares kinds
    return result;
}

std::string saveJson(const CardImage &image) {
    json root;
    switch (image.kind) {
    case CardKind::Classic: root = classicToJson(image); break;
    case CardKind::UltraLight: {
        root = {{"Created", "Tolvane"}, {"FileType", "mfu"}, {"Card", json::object()}};
        if (!image.uid.empty()) root["Card"]["UID"] = hexOf(image.uid);
        root["blocks"] = blocksOf(image, 4, decimal);
        break;
    }
    case CardKind::Sr176:
    case CardKind::Srix4k: {
        bool srix = image.kind == CardKind::Srix4k;
        root = {{"Created", "Tolvane"}, {"FileType", srix ? "srix4k" : "sr176"}, {"Card", json::object()}};
        if (!image.uid.empty()) root["Card"]["UID"] = hexOf(image.uid);
        root["blocks"] = blocksOf(image, srix ? 4 : 2, [srix](size_t b) {
            return decimal(srix && b == kSrix4kBlocks ? kSrix4kSystemAddress : b);
        });
        break;
    }
    case CardKind::Iso15693: {
        json card = {{"UID", hexOf(image.uid)}};
        if (image.dsfid) card["DSFID"] = hexOf(&*image.dsfid, 1);
        if (image.afi) card["AFI"] = hexOf(&*image.afi, 1);
        card["DSFIDLocked"] = image.dsfidLocked;
        card["AFILocked"] = image.afiLocked;
        card["BlockSize"] = image.blockSize;
        card["BlockCount"] = image.blockCount();
        json locked = json::array();
        for (size_t b = 0; b < image.locked.size(); ++b)
            if (image.locked[b]) locked.push_back(b);
        root = {{"Created", "Tolvane"}, {"FileType", "iso15693"}, {"Card", card}};
        root["blocks"] = blocksOf(image, image.blockSize, decimal);
        root["LockedBlocks"] = locked;
        break;
    }
    case CardKind::Raw: return {};
    }
    return root.dump(2) + "\n";
}

} // namespace cardfiles
