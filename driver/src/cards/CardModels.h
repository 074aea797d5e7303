// The model maker of a card family: `modelMaker<ClassicCard>()` makes a
// ClassicCard for a record, as the interface its base class answers.
#pragma once

#include "driver/src/cards/CardType.h"
#include "driver/src/cards/ContactCard.h"
#include "driver/src/cards/Iso14443aPicc.h"
#include "driver/src/cards/Iso14443bPicc.h"
#include "driver/src/cards/VicinityLabel.h"

#include <type_traits>

namespace vorlix {

template <class Model, class Interface> std::unique_ptr<Interface> makeModel(CardRecord &record) {
    return std::make_unique<Model>(record);
}

template <class Model> constexpr ModelMaker modelMaker() {
    if constexpr (std::is_base_of_v<Iso14443aPicc, Model>) return TypeAModel(&makeModel<Model, Iso14443aPicc>);
    else if constexpr (std::is_base_of_v<Iso14443bPicc, Model>) return TypeBModel(&makeModel<Model, Iso14443bPicc>);
    else if constexpr (std::is_base_of_v<VicinityLabel, Model>) return VicinityModel(&makeModel<Model, VicinityLabel>);
    else {
        static_assert(std::is_base_of_v<ContactCard, Model>, "a card model answers one of the reader's interfaces");
        return ContactModel(&makeModel<Model, ContactCard>);
    }
}

} // namespace vorlix
