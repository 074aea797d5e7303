#include "driver/src/air/VicinityField.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr uint8_t kHighDataRate = 0x02;
constexpr size_t kInventoryAnswer = 2 + VicinityLabel::kUidSize; // flags, DSFID, UID
constexpr unsigned kUidBits = VicinityLabel::kUidSize * 8;

Frame inventoryFrame(const std::vector<uint8_t> &mask, unsigned maskBits) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(VicinityLabel::kFlagInventory | VicinityLabel::kFlagOneSlot |
                                                    kHighDataRate),
                               VicinityLabel::kInventory, static_cast<uint8_t>(maskBits)};
    bytes.insert(bytes.end(), mask.begin(), mask.begin() + (maskBits + 7) / 8);
    return Frame::standard(std::move(bytes));
}

} // namespace

Status VicinityField::inventory(std::vector<Found> &found, size_t most) {
    found.clear();
    search(std::vector<uint8_t>(VicinityLabel::kUidSize, 0), 0, found, most);
    return found.empty() ? Status::NoCard : Status::Ok;
}

VicinityLabel *VicinityField::labelWithUid(const uint8_t *airUid) {
    for (auto &label : cards()) {
        const std::vector<uint8_t> &uid = label->record().uid;
        if (uid.size() == VicinityLabel::kUidSize && std::equal(uid.rbegin(), uid.rend(), airUid)) return label.get();
    }
    return nullptr;
}

void VicinityField::search(std::vector<uint8_t> mask, unsigned maskBits, std::vector<Found> &found, size_t most) {
    if (found.size() >= most) return;
    Reception r = exchange(inventoryFrame(mask, maskBits));
    if (!r.frame) return;
    if (!r.collisionBit && r.frame->bytes.size() == kInventoryAnswer) {
        Found label{r.frame->bytes[1], {}};
        std::copy(r.frame->bytes.begin() + 2, r.frame->bytes.end(), label.uid.begin());
        found.push_back(label);
        return;
    }
    if (maskBits == kUidBits) return; // answers that differ with the whole UID known are no labels
    // Labels whose UIDs differ in the next bit answer apart.
    for (uint8_t bit : {0, 1}) {
        std::vector<uint8_t> longer = mask;
        if (bit) longer[maskBits / 8] |= static_cast<uint8_t>(1 << (maskBits % 8));
        search(longer, maskBits + 1, found, most);
    }
}

} // namespace vorlix
