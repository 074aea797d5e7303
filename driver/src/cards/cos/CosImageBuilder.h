// Lays out a fresh card image in the format CosLayout reads: the header,
// then each file as it is added, its table entry in the next free entry and
// its body after the bodies before it. Blank cards are made this way, and a
// test makes the card it needs.
#pragma once

#include "driver/src/cards/cos/CosLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlix {

struct CosKeySpec {
    uint8_t number;
    cos::KeyUse use;
    std::vector<uint8_t> value;
    uint8_t triesAllowed = 0; // 0: unlimited
};

class CosImageBuilder {
public:
    // Throws std::invalid_argument for a size the table does not fit in,
    // more than 15 historical bytes or more entries than the format holds.
    CosImageBuilder(size_t memorySize, int tableEntries, uint8_t protocols, uint8_t ta1,
                    const std::vector<uint8_t> &historical);

    // Each returns the file's entry, for the files added below it. Throws
    // std::length_error when the table or the memory is full, and
    // std::invalid_argument for a parent that is no DF or a value out of range.
    int addMf(const std::vector<uint8_t> &name);
    int addDf(int parent, uint16_t id, const std::vector<uint8_t> &name);
    int addTransparentEf(int df, uint16_t id, size_t size, uint8_t readAccess, uint8_t updateAccess, uint8_t sfi = 0,
                         const std::vector<uint8_t> &contents = {});
    int addRecordEf(int df, uint16_t id, uint8_t recordLength, uint8_t records, uint8_t readAccess,
                    uint8_t updateAccess, uint8_t sfi = 0);
    // A key file of `capacity` records (the unused ones empty), never read
    // nor updated by commands.
    int addKeyFile(int df, uint16_t id, const std::vector<CosKeySpec> &keys, size_t capacity);

    const std::vector<uint8_t> &image() const { return m_image; }

private:
    int addEntry(cos::FileKind kind, int parent, uint16_t id, size_t size, uint8_t recordLength, uint8_t sfi,
                 uint8_t readAccess, uint8_t updateAccess);
    uint8_t *body(int entry);

    std::vector<uint8_t> m_image;
    int m_tableEntries;
    int m_nextEntry = 0;
    size_t m_nextBody;
};

} // namespace vorlix
