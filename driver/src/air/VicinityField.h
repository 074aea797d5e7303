// The reader's ISO/IEC 15693 front end: the carrier field of the vicinity
// labels and the reader's inventory.
#pragma once

#include "driver/src/air/CarrierField.h"
#include "driver/src/cards/VicinityLabel.h"
#include "driver/src/common/Status.h"

#include <array>
#include <vector>

namespace vorlix {

class VicinityField : public CarrierField<VicinityLabel> {
public:
    struct Found {
        uint8_t dsfid;
        std::array<uint8_t, VicinityLabel::kUidSize> uid; // least significant byte first
    };

    // Every label in the field (at most `most`), by single-slot inventories
    // whose mask grows by one bit wherever answers collide.
    Status inventory(std::vector<Found> &found, size_t most);
    // The label in the field whose UID, least significant byte first, is
    // `airUid` (8 bytes); nothing when none is.
    VicinityLabel *labelWithUid(const uint8_t *airUid);

private:
    void search(std::vector<uint8_t> mask, unsigned maskBits, std::vector<Found> &found, size_t most);
};

} // namespace vorlix
