// The reader's functions for contactless smart cards (ISO/IEC 14443-4):
// activating a type A card (request, select, RATS) with its UID and ATS as
// the answer, one command to the activated card of the protocol chosen with
// rf_init_type (type A, or the type B card of the last ATQB), and
// deselecting it.
#pragma once

#include "driver/src/air/FrontEndReach.h"
#include "driver/src/air/TypeAField.h"
#include "driver/src/air/TypeBField.h"

namespace vorlix {

class SmartCardFunctions {
public:
    static constexpr size_t kLongestAnswer = 255; // its length is one byte

    explicit SmartCardFunctions(FrontEndReach &reader);

    // mode 26h (REQA, idle cards) or 52h (WUPA, halted ones too); the answer
    // is the UID (4, 7 or 10 bytes) followed by the ATS, TL first.
    Status typeAReset(int icdev, uint8_t mode, uint8_t *answer, uint8_t *length);
    // The command's bytes (none is a command too) in; the card's answer out.
    Status command(int icdev, const uint8_t *command, int commandLength, uint8_t *answer, uint8_t *length);
    Status deselect(int icdev);

private:
    FrontEndReach &m_reader;
};

} // namespace vorlix
