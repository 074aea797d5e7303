// What every card model has: the card's record, which it reads and changes
// in place, and its type's entry in the card-type table.
#pragma once

#include "driver/src/cards/CardRecord.h"

namespace vorlix {

class CardModel {
public:
    explicit CardModel(CardRecord &record) : m_record(record), m_info(cardTypeInfo(record.type)) {}
    virtual ~CardModel() = default;
    CardModel(const CardModel &) = delete;
    CardModel &operator=(const CardModel &) = delete;

    CardRecord &record() { return m_record; }
    const CardRecord &record() const { return m_record; }
    const CardTypeInfo &info() const { return m_info; }

protected:
    uint8_t *memory() { return m_record.memory.data(); }

private:
    CardRecord &m_record;
    const CardTypeInfo &m_info;
};

} // namespace vorlix
