// How the functions of a card family find the card they speak to: the front
// end gives its cards as the models of its interface, and the family takes
// the one of its own class. The cast to the family's class stays here, on
// the family's side; the front ends know no family.
#pragma once

#include "driver/src/air/ContactSlot.h"
#include "driver/src/air/FrontEndReach.h"
#include "driver/src/common/Status.h"

namespace vorlix {

// The first card of `front` that is a `Model` and for which `which` holds; null when none is.
template <class Model, class Front, class Which> Model *modelIn(Front &front, Which which) {
    Model *found = nullptr;
    front.firstCard([&](auto &card) {
        auto *model = dynamic_cast<Model *>(&card);
        if (model && which(*model)) found = model;
        return found != nullptr;
    });
    return found;
}

// The card of the contact slot, when it is a `Model`: NoCard when the slot is
// empty or holds another kind of card.
template <class Model> Status modelInContactSlot(FrontEndReach &reader, int icdev, Model *&card) {
    if (Status s = reader.deviceReady(icdev); s != Status::Ok) return s;
    ContactSlot *slot = reader.contactSlot();
    if (!slot) return Status::PortClosed;
    card = dynamic_cast<Model *>(slot->card());
    return card ? Status::Ok : Status::NoCard;
}

} // namespace vorlix
