#include "driver/src/reader/FrontEnds.h"

namespace vorlix {

namespace {

template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

std::string FrontEnds::lay(Place place, std::list<CardRecord> &cards, bool carrierOn) {
    if (place == Place::Field) {
        m_typeA.clear();
        m_typeB.clear();
        m_vicinity.clear();
        if (carrierOn) switchCarrier(true);
    } else
        (place == Place::Sam ? m_sam : m_contact).clear();
    std::string problems;
    for (CardRecord &card : cards) {
        if (card.place != place) continue;
        if (std::string why = put(card); !why.empty()) problems += (problems.empty() ? "" : "; ") + card.name + " " + why;
    }
    return problems;
}

std::string FrontEnds::addToField(CardRecord &card) {
    std::string why = put(card);
    return why.empty() ? why : card.name + " " + why;
}

void FrontEnds::removeFromField(const CardRecord &card) {
    auto sameRecord = [&](const CardModel &model) { return &model.record() == &card; };
    m_typeA.remove(sameRecord);
    m_typeB.remove(sameRecord);
    m_vicinity.remove(sameRecord);
}

bool FrontEnds::holdsInField(const CardRecord &card) const {
    auto sameRecord = [&](const CardModel &model) { return &model.record() == &card; };
    return m_typeA.holds(sameRecord) || m_typeB.holds(sameRecord) || m_vicinity.holds(sameRecord);
}

std::string FrontEnds::put(CardRecord &card) {
    const CardTypeInfo &info = cardTypeInfo(card.type);
    if (std::string damage = info.checkMemory ? info.checkMemory(card) : ""; !damage.empty())
        return "has a damaged image: " + damage;
    bool inField = card.place == Place::Field;
    ContactSlot &slot = card.place == Place::Sam ? m_sam : m_contact;
    std::string why;
    std::visit(Overloaded{
                   [&](std::monostate) { why = "has no model"; },
                   [&](TypeAModel make) { inField ? m_typeA.add(make(card)) : void(why = "is contactless"); },
                   [&](TypeBModel make) { inField ? m_typeB.add(make(card)) : void(why = "is contactless"); },
                   [&](VicinityModel make) { inField ? m_vicinity.add(make(card)) : void(why = "is contactless"); },
                   [&](ContactModel make) {
                       if (inField) why = "is a contact card";
                       else if (slot.isOccupied()) why = "finds its slot taken";
                       else slot.insert(make(card));
                   },
               },
               info.model);
    return why;
}

void FrontEnds::clear() {
    m_typeA.clear();
    m_typeB.clear();
    m_vicinity.clear();
    m_contact.clear();
    m_sam.clear();
}

void FrontEnds::switchCarrier(bool on) {
    // Switching the carrier off takes the cards' power: they start again idle.
    if (on) {
        m_typeA.switchOn();
        m_typeB.switchOn();
        m_vicinity.switchOn();
    } else {
        m_typeA.switchOff();
        m_typeB.switchOff();
        m_vicinity.switchOff();
    }
}

} // namespace vorlix
