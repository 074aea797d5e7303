// The reader's ISO 15693 functions: the inventory of the labels in the
// field.
#pragma once

#include "driver/src/reader/VirtualReader.h"

namespace vorlix {

class VicinityFunctions {
public:
    static constexpr size_t kRecordSize = 1 + VicinityLabel::kUidSize; // DSFID, UID

    explicit VicinityFunctions(VirtualReader &reader);

    // One record per label, as many as a length byte can count.
    Status inventory(int icdev, uint8_t *records, uint8_t *length);

private:
    VirtualReader &m_reader;
};

} // namespace vorlix
