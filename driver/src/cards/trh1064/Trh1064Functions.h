// The reader's functions of the TRH1064 (ISO 14443-B): key check, page read
// and write. They act on the card the last request (rf_atqb) answered,
// addressed by the serial number its answer began with.
#pragma once

#include "driver/src/air/FrontEndReach.h"

#include <cstdint>

namespace vorlix {

class Trh1064Card;

class Trh1064Functions {
public:
    explicit Trh1064Functions(FrontEndReach &reader);

    Status check(int icdev, const uint8_t *key8);
    // Page 1: 40 bytes, the others 8.
    Status read(int icdev, uint8_t page, uint8_t *data, uint8_t *length);
    // `length` is the page's size.
    Status write(int icdev, uint8_t page, const uint8_t *data, int length);

private:
    Status answeredCard(int icdev, Trh1064Card *&card);

    FrontEndReach &m_reader;
};

} // namespace vorlix
