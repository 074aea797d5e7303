// A contactless front end of the reader: the carrier that powers the cards
// lying in the field, one frame out to all of them, and their answers merged
// as the receiver hears them. Card is the model interface the front end
// speaks to (powerOn, powerOff, receive).
#pragma once

#include "driver/src/air/Reception.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vorlix {

template <class Card> class CarrierField {
public:
    virtual ~CarrierField() = default;

    void setCards(std::vector<std::unique_ptr<Card>> cards) {
        endSession();
        m_cards = std::move(cards);
        if (m_on)
            for (auto &card : m_cards) card->powerOn();
    }
    void clear() {
        endSession();
        m_cards.clear();
        m_on = false;
    }
    bool isOn() const { return m_on; }
    // A card laid into the field: powered when the carrier is, and idle.
    void add(std::unique_ptr<Card> card) {
        if (m_on) card->powerOn();
        m_cards.push_back(std::move(card));
    }
    // A card taken out of the field: it answers nothing any more. The other
    // cards keep their state; a session with the card that left fails at
    // its next frame, as no answer comes.
    template <class Which> void remove(Which which) {
        m_cards.erase(std::remove_if(m_cards.begin(), m_cards.end(), [&](const auto &card) { return which(*card); }),
                      m_cards.end());
    }
    bool isEmpty() const { return m_cards.empty(); }
    // The first card for which `which` holds, or null; it asks each card as
    // the interface's model, and knows no family.
    template <class Which> Card *firstCard(Which which) {
        for (auto &card : m_cards)
            if (which(*card)) return card.get();
        return nullptr;
    }
    // Whether a card `which` picks lies in the field.
    template <class Which> bool holds(Which which) const {
        return std::any_of(m_cards.begin(), m_cards.end(), [&](const auto &card) { return which(*card); });
    }
    void switchOn() {
        m_on = true;
        for (auto &card : m_cards) card->powerOn();
    }
    void switchOff() {
        endSession();
        m_on = false;
        for (auto &card : m_cards) card->powerOff();
    }

    Reception exchange(const Frame &frame) {
        std::vector<Frame> answers;
        for (auto &card : m_cards)
            if (std::optional<Frame> answer = card->receive(frame)) answers.push_back(std::move(*answer));
        return merge(answers);
    }

protected:
    std::vector<std::unique_ptr<Card>> &cards() { return m_cards; }
    // The cards are gone or lost their power: what the reader held of a
    // session with one of them ends.
    virtual void endSession() {}

private:
    std::vector<std::unique_ptr<Card>> m_cards;
    bool m_on = false;
};

} // namespace vorlix
