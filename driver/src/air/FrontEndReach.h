// What the reader's functions of an interface, and those of a card family,
// reach of the reader: whether it is ready for a device call, and the front
// end a call goes through. The virtual reader gives them; they know no more
// of it, and the front ends know no family.
#pragma once

#include "driver/src/common/Status.h"

namespace vorlix {

class ContactSlot;
class TypeAField;
class TypeBField;
class VicinityField;

class FrontEndReach {
public:
    virtual ~FrontEndReach() = default;

    // Ok when the port is open and the address is the reader's (0).
    virtual Status deviceReady(int icdev) const = 0;
    // The front end the protocol chosen with rf_init_type reaches, when it
    // is this one: 'A' type A; 'B', 'r' and 's' type B; '1' ISO 15693.
    virtual TypeAField *typeAField() = 0;
    virtual TypeBField *typeBField() = 0;
    virtual VicinityField *vicinityField() = 0;
    // The slots, while the port is open.
    virtual ContactSlot *contactSlot() = 0;
    virtual ContactSlot *samSlot() = 0;
};

} // namespace vorlix
