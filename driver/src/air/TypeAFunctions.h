// The reader's ISO 14443-A functions: request, anticollision, select and
// halt, the UltraLight select through every cascade level, the raw frame
// exchange, and the Mifare commands (authentication, block and page reads
// and writes, value operations) sent to the selected card.
#pragma once

#include "driver/src/air/FrontEndReach.h"
#include "driver/src/air/TypeAField.h"

namespace vorlix {

class TypeAFunctions {
public:
    static constexpr uint8_t kKeyA = 0x60, kKeyB = 0x61;
    static constexpr int kMaxRawFrame = 253; // with CRC_A, at most 255 bytes on the air

    explicit TypeAFunctions(FrontEndReach &reader);

    Status request(int icdev, uint8_t mode, uint16_t *atqa);
    Status anticollision(int icdev, uint8_t count, uint8_t *serial, uint8_t *length);
    Status select(int icdev, const uint8_t *serial, int serialLength, uint8_t *sak);
    Status selectUltraLight(int icdev, uint8_t *serial, uint8_t *length);
    Status halt(int icdev);
    Status transceive(int icdev, uint8_t crcFlag, const uint8_t *data, int length, uint8_t *response,
                      uint8_t *responseLength);

    Status authenticate(int icdev, uint8_t keyType, uint8_t block, const uint8_t *key6);
    Status read(int icdev, uint8_t block, uint8_t *data, uint8_t *length);
    Status write(int icdev, uint8_t block, const uint8_t *data16);
    Status writeUltraLight(int icdev, uint8_t page, const uint8_t *data4);
    Status initValue(int icdev, uint8_t block, int32_t value);
    Status readValue(int icdev, uint8_t block, int32_t *value);
    Status changeValue(int icdev, ValueOperation operation, uint8_t block, int32_t amount);

private:
    // The front end, when the port is open and speaks type A.
    Status field(int icdev, TypeAField *&front);
    // The selected card, when the block or page is one of its own.
    Status selectedCard(int icdev, uint8_t block, Iso14443aPicc *&card);
    static Frame rawFrame(uint8_t crcFlag, const uint8_t *data, int length);
    static Status rawAnswer(bool checkCrc, const Reception &reception, uint8_t *response, uint8_t *responseLength);

    FrontEndReach &m_reader;
};

} // namespace vorlix
