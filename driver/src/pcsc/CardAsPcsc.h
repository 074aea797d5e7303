// A card of the virtual reader as a PC/SC reader shows it to its programs:
// the card lying in one place (the field, the contact slot or the SAM
// slot), its answer to reset and its answers to command APDUs.
//
// A contactless memory card (Mifare Classic 1K and 4K, UltraLight) answers
// as a PC/SC contactless reader does for it: the storage-card ATR and the
// reader's storage-card commands (GET DATA, LOAD KEYS, GENERAL
// AUTHENTICATE, READ and UPDATE BINARY, the increment and decrement
// command) with their status words; so does an ISO 15693 label of the
// standard commands (I-CODE SLI, Tag-it): GET DATA for its UID (least
// significant byte first, as the inventory gives it), READ and UPDATE
// BINARY of one block. An ISO 14443-4 card (type A or B)
// shows its historical bytes in the ATR and gets every APDU but GET DATA;
// a card in a slot shows its own ATR and gets every APDU.
//
// Every call is one command of the virtual reader, so what a command
// changes reaches the bench as the reader's other commands' changes do.
#pragma once

#include "driver/src/air/SlotFunctions.h"
#include "driver/src/air/SmartCardFunctions.h"
#include "driver/src/air/TypeAFunctions.h"
#include "driver/src/air/TypeBFunctions.h"
#include "driver/src/air/VicinityFunctions.h"
#include "driver/src/reader/VirtualReader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

class CardAsPcsc {
public:
    using Bytes = std::vector<uint8_t>;

    // The reader's port must be open.
    CardAsPcsc(VirtualReader &reader, Place place);

    // The ATR of the card lying there now: the one of the running session
    // while its card stays (empty once it left), else of a card found anew
    // (empty: none there, or none this place can present).
    Bytes present();
    // Power on or reset: the card is powered anew and a session starts;
    // its ATR (empty when no card is there).
    Bytes powerOn();
    void powerOff();
    // The reader no longer shows the card: the next look finds one anew.
    void forget();
    // The answer to one command APDU: data and status word.
    Bytes answer(const Bytes &apdu);
    // The card of the session, for the log: its name and type.
    std::string describe() const;

private:
    enum class Kind { None, Classic, UltraLight, TypeASmart, TypeBSmart, Label, Slot };
    static constexpr size_t kKeySlots = 2;

    Bytes startSession();
    bool sessionCardStays();
    bool findTypeA();
    bool findTypeB();
    bool findLabel();
    Bytes labelAnswer(const Bytes &apdu);
    Bytes memoryCardAnswer(const Bytes &apdu);
    Bytes smartCardAnswer(const Bytes &apdu);
    Bytes getData(const Bytes &apdu);
    Bytes loadKey(const Bytes &apdu);
    Bytes authenticate(const Bytes &apdu);
    Bytes readBinary(const Bytes &apdu);
    Bytes updateBinary(const Bytes &apdu);
    Bytes changeValue(const Bytes &apdu);
    // After a failed exchange the card is idle: select it again, as a
    // reader does, so that the next command finds it.
    void reselect();
    // Said once on stderr, as long as it stays the same.
    void notice(const std::string &text);

    VirtualReader &m_reader;
    Place m_place;
    TypeAFunctions m_typeA;
    TypeBFunctions m_typeB;
    SmartCardFunctions m_smartCards;
    SlotFunctions m_slots;
    VicinityFunctions m_vicinity;
    uint8_t m_labelWriteFlags = 0;
    Kind m_kind = Kind::None;
    Bytes m_atr;
    Bytes m_uid; // as GET DATA gives it: the UID, or a type B card's PUPI
    Bytes m_historical;
    std::string m_cardName, m_cardType;
    Bytes m_cardUid; // the card's record, to know it again
    std::array<std::optional<std::array<uint8_t, 6>>, kKeySlots> m_keys;
    std::string m_lastNotice;
};

} // namespace vorlix
