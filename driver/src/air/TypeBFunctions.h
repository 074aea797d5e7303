// The reader's ISO 14443-B functions: the request that answers a card's
// ATQB (the card the commands of SmartCardFunctions then reach).
#pragma once

#include "driver/src/air/FrontEndReach.h"
#include "driver/src/air/TypeBField.h"

namespace vorlix {

class TypeBFunctions {
public:
    static constexpr size_t kAtqbSize = TypeBField::kAtqbSize;

    explicit TypeBFunctions(FrontEndReach &reader);

    // mode 0 is REQB, 1 WUPB.
    Status request(int icdev, uint8_t mode, uint8_t *answer, uint8_t *length);

private:
    FrontEndReach &m_reader;
};

} // namespace vorlix
