// A vicinity label of ISO/IEC 15693-3 as the chips of its makers build it:
// it answers the inventory (01h, with the AFI when the request carries one)
// unless it was told to stay quiet (02h), and the commands addressed to its
// UID or sent to every label: read single block (20h) and multiple blocks
// (23h, with the option flag each block preceded by its security status),
// write single block (21h), lock block (22h), write and lock AFI (27h, 28h)
// and DSFID (29h, 2Ah), get system information (2Bh) and get multiple block
// security status (2Ch). A locked block, AFI or DSFID is locked for good: it
// cannot be written, nor locked again. Errors are answered with the error
// flag and the standard's code.
//
// On the air the UID goes least significant byte first; the card record
// keeps it as it is written (E0h, the maker's code, then the serial number).
#pragma once

#include "driver/src/cards/VicinityLabel.h"
#include "driver/src/cards/iso15693/LabelGeometry.h"

#include <vector>

namespace vorlix {

class Iso15693Label : public VicinityLabel {
public:
    static constexpr uint8_t kInfoFlags = 0x0F; // DSFID, AFI, memory size and IC reference follow

    explicit Iso15693Label(CardRecord &record);

    void powerOn() override;
    void powerOff() override;
    std::optional<Frame> receive(const Frame &frame) override;

    const LabelGeometry &geometry() const { return m_geometry; }
    uint8_t dsfid() const { return system()[LabelGeometry::kDsfid]; }
    uint8_t afi() const { return system()[LabelGeometry::kAfi]; }
    bool blockLocked(size_t block) const;
    // The UID as the air carries it, least significant byte first.
    std::vector<uint8_t> airUid() const;

private:
    using Answer = std::vector<uint8_t>;

    std::optional<Frame> onInventory(const std::vector<uint8_t> &request);
    std::optional<Answer> onCommand(uint8_t flags, uint8_t command, const uint8_t *params, size_t size);
    Answer readBlocks(bool withSecurity, size_t first, size_t count);
    Answer writeBlock(size_t block, const uint8_t *data, size_t size);
    Answer lockBlock(size_t block);
    Answer writeSystemByte(size_t offset, uint8_t lockFlag, uint8_t value);
    Answer lockSystemByte(uint8_t lockFlag);
    Answer systemInformation() const;
    Answer blockSecurity(size_t first, size_t count) const;
    bool afiMatches(uint8_t requested) const;

    uint8_t *system() { return memory() + m_geometry.systemOffset(); }
    const uint8_t *system() const { return record().memory.data() + m_geometry.systemOffset(); }

    LabelGeometry m_geometry;
    bool m_on = false, m_quiet = false;
};

} // namespace vorlix
