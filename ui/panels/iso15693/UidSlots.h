// The four UID slots of the ISO 15693 panels: each a read-only 8-byte hex
// field paired with a radio that addresses it. An inventory fills them in
// order; the addressed UID is the slot whose radio is checked.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

class CCardPanel;
class DeviceOp;

class UidSlots {
public:
    static constexpr int kSlots = 4;
    static constexpr int kUidLength = 8;

    UidSlots(CCardPanel &panel, const int (&radios)[kSlots], const int (&fields)[kSlots]);

    // Read-only 8-byte fields, the first radio checked.
    void Initialise();
    void Clear();
    // The first four UIDs go into the slots in order, each shown most
    // significant byte first; a fifth and later are told about by the inventory.
    void Show(const std::vector<QByteArray> &uids);
    // The UID of the slot whose radio is checked, least significant byte
    // first as the driver takes it; empty when none is checked.
    QByteArray Addressed() const;
    // The addressed UID when it has exactly 8 bytes; otherwise the UID
    // length message box is shown and the result is empty.
    QByteArray AddressedOrComplain() const;
    // The addressed UID as a card image holds it, most significant byte
    // first; 8 zero bytes when no slot holds a whole UID.
    std::vector<uint8_t> AddressedForImage() const;
    // The Inventory button of both panels, a whole operation: rf_init_type
    // for ISO 15693, the slots emptied, the inventory shown, the done message.
    void RunInventory();

private:
    static QByteArray Reversed(QByteArray uid);

    CCardPanel &m_panel;
    std::array<int, kSlots> m_radios;
    std::array<int, kSlots> m_fields;
};
