// The reader's ISO/IEC 14443-B front end: the carrier field of the type B
// cards and the reader's request.
#pragma once

#include "driver/src/air/CarrierField.h"
#include "driver/src/cards/Iso14443bPicc.h"
#include "driver/src/common/Status.h"

#include <vector>

namespace vorlix {

class TypeBField : public CarrierField<Iso14443bPicc> {
public:
    // REQB (or WUPB) for every application family in a single slot: the
    // ATQB of the card that answered. Several answering at once collide.
    Status request(bool wakeUp, std::vector<uint8_t> &atqb);
};

} // namespace vorlix
