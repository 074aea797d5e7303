#include "driver/src/pcsc/PcscApdu.h"

namespace vorlix::pcsc {

std::optional<Apdu> Apdu::parse(const std::vector<uint8_t> &bytes) {
    if (bytes.size() < 4) return std::nullopt;
    Apdu apdu;
    apdu.cla = bytes[0];
    apdu.ins = bytes[1];
    apdu.p1 = bytes[2];
    apdu.p2 = bytes[3];
    size_t rest = bytes.size() - 4;
    if (rest == 0) return apdu;
    if (rest == 1) {
        apdu.le = bytes[4] == 0 ? 256 : bytes[4];
        return apdu;
    }
    size_t lc = bytes[4];
    if (lc == 0) return std::nullopt; // an extended length
    if (rest == 1 + lc) {
        apdu.data.assign(bytes.begin() + 5, bytes.end());
        return apdu;
    }
    if (rest == 2 + lc) {
        apdu.data.assign(bytes.begin() + 5, bytes.end() - 1);
        apdu.le = bytes.back() == 0 ? 256 : bytes.back();
        return apdu;
    }
    return std::nullopt;
}

std::vector<uint8_t> Apdu::bytes() const {
    std::vector<uint8_t> out = {cla, ins, p1, p2};
    if (!data.empty()) {
        out.push_back(static_cast<uint8_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    if (le) out.push_back(static_cast<uint8_t>(*le & 0xFF));
    return out;
}

std::optional<ValueChange> ValueChange::parse(const std::vector<uint8_t> &data) {
    if (data.size() < 2 || (data[0] != kIncrementTag && data[0] != kDecrementTag) || data[1] != data.size() - 2)
        return std::nullopt;
    ValueChange change;
    change.increment = data[0] == kIncrementTag;
    bool block = false, amount = false;
    for (size_t at = 2; at < data.size();) {
        if (at + 2 > data.size()) return std::nullopt;
        uint8_t tag = data[at], length = data[at + 1];
        at += 2;
        if (at + length > data.size()) return std::nullopt;
        if (tag == kDestinationTag && length == 1 && !block) {
            change.block = data[at];
            block = true;
        } else if (tag == kValueTag && length == 4 && !amount) {
            change.amount = static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                            static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
            amount = true;
        } else {
            return std::nullopt;
        }
        at += length;
    }
    if (!block || !amount) return std::nullopt;
    return change;
}

std::vector<uint8_t> ValueChange::bytes() const {
    return {increment ? kIncrementTag : kDecrementTag,
            0x09,
            kDestinationTag,
            0x01,
            block,
            kValueTag,
            0x04,
            static_cast<uint8_t>(amount & 0xFF),
            static_cast<uint8_t>(amount >> 8 & 0xFF),
            static_cast<uint8_t>(amount >> 16 & 0xFF),
            static_cast<uint8_t>(amount >> 24 & 0xFF)};
}

} // namespace vorlix::pcsc
