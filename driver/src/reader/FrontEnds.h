// The reader's front ends, one per interface: ISO 14443-A, ISO 14443-B and
// ISO 15693 in the RF field, the contact slot and the SAM slot. Laying a
// card makes its model, as its type's table entry says, and hands it to the
// front end of its interface where it lies. A card that comes into the
// field or leaves it changes nothing for the others there. The carrier is
// one for the three RF front ends.
#pragma once

#include "driver/src/air/ContactSlot.h"
#include "driver/src/air/TypeAField.h"
#include "driver/src/air/TypeBField.h"
#include "driver/src/air/VicinityField.h"
#include "driver/src/cards/CardRecord.h"

#include <list>
#include <string>

namespace vorlix {

class FrontEnds {
public:
    // The cards of `place` (the field or a slot), in place of those that lay
    // there; they must outlive their models (until they are taken out, the
    // place is laid again, or cleared). Returns what could not be laid
    // (empty when all were): a card in a place its interface does not
    // reach, or a second card in a slot.
    std::string lay(Place place, std::list<CardRecord> &cards, bool carrierOn);
    // One card into the field, as lay() says; one card out of it.
    std::string addToField(CardRecord &card);
    void removeFromField(const CardRecord &card);
    // Whether a front end of the field holds the card's model (one left
    // out has none).
    bool holdsInField(const CardRecord &card) const;
    void clear();

    bool carrierOn() const { return m_typeA.isOn(); }
    void switchCarrier(bool on);

    TypeAField &typeA() { return m_typeA; }
    TypeBField &typeB() { return m_typeB; }
    VicinityField &vicinity() { return m_vicinity; }
    ContactSlot &contactSlot() { return m_contact; }
    ContactSlot &samSlot() { return m_sam; }

private:
    // Hands the card's model to its front end; why not, when it cannot.
    std::string put(CardRecord &card);

    TypeAField m_typeA;
    TypeBField m_typeB;
    VicinityField m_vicinity;
    ContactSlot m_contact;
    ContactSlot m_sam;
};

} // namespace vorlix
