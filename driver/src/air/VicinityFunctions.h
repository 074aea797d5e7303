// The reader's ISO 15693 functions: the inventory of the labels in the
// field, and the commands addressed to one label by its UID as the inventory
// gave it (least significant byte first).
//
// The flags argument of the addressed commands: bit 1 (02h) asks the high
// data rate; bit 2 (04h) sends writes and locks with the option flag, which
// Tag-it labels expect (they answer after the reader's end of frame). Reads
// and security status go without it, so that their answers keep one layout.
// The request always carries the address flag and the UID.
#pragma once

#include "driver/src/air/FrontEndReach.h"
#include "driver/src/air/VicinityField.h"

#include <vector>

namespace vorlix {

class VicinityFunctions {
public:
    static constexpr size_t kRecordSize = 1 + VicinityLabel::kUidSize; // DSFID, UID
    static constexpr uint8_t kHighRate = 0x02, kWriteOption = 0x04;

    explicit VicinityFunctions(FrontEndReach &reader);

    // One record per label, as many as a length byte can count.
    Status inventory(int icdev, uint8_t *records, uint8_t *length);

    // The blocks' bytes, block after block (count 1 reads a single block).
    Status read(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t block, uint8_t count, uint8_t *data,
                uint8_t *length);
    // One block of the label's block size, which the label's system
    // information gives.
    Status write(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t block, const uint8_t *data);
    Status lockBlock(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t block);
    Status writeAfi(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t afi);
    Status lockAfi(int icdev, uint8_t flags, const uint8_t *uid8);
    Status writeDsfid(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t dsfid);
    Status lockDsfid(int icdev, uint8_t flags, const uint8_t *uid8);
    // The label's answer without its flags byte: information flags, UID,
    // DSFID (byte 9), AFI (byte 10), blocks - 1, block size - 1, IC reference.
    Status systemInformation(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t *data, uint8_t *length);
    // One security status byte per block (bit 0: locked).
    Status blockSecurity(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t block, uint8_t count, uint8_t *data,
                         uint8_t *length);

    // The SRF55VxxP labels' page read, and write followed by a read back; on
    // entry `length` holds the data's length, which must be the page size 8.
    Status srfRead(int icdev, const uint8_t *uid8, uint8_t page, uint8_t *data, uint8_t *length);
    Status srfWriteReread(int icdev, const uint8_t *uid8, uint8_t page, const uint8_t *data8, uint8_t *readback,
                          uint8_t *length);

private:
    using Bytes = std::vector<uint8_t>;
    static constexpr size_t kSrfPageSize = 8;

    // Sends one addressed request and gives the answer without its flags
    // byte. `changes` marks a request that writes (it takes the option flag).
    Status addressed(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t command, const Bytes &params,
                     bool changes, Bytes &answer);
    Status command(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t command, const Bytes &params, bool changes);
    static Status copyOut(const Bytes &answer, uint8_t *data, uint8_t *length);

    FrontEndReach &m_reader;
};

} // namespace vorlix
