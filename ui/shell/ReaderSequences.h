// Call sequences several panels share, written once on top of DeviceOp:
// the field reset around a protocol choice, the ISO 14443-A request,
// anticollision and select, halt, and the activations of ISO 14443-B,
// ISO 15693 and contact cards. Each runs inside the caller's operation and
// stops at the first failed call, which the operation has reported.
#pragma once

#include "cardfacts/ReaderProtocols.h"
#include "ui/shell/DeviceOp.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace reader {

// Protocol selector bytes of rf_init_type.
enum class Protocol : unsigned char {
    Iso14443A = cardfacts::protocol::kIso14443A,
    Iso14443B = cardfacts::protocol::kIso14443B,
    Iso15693 = cardfacts::protocol::kIso15693,
    At88rf020 = cardfacts::protocol::kAt88rf020,
    StShortRange = cardfacts::protocol::kStShortRange,
};

// Request codes of rf_request: idle cards only, or all cards (halted ones too).
enum class Request : unsigned char {
    Idle = 0x26,
    All = 0x52,
};

// Milliseconds to wait after each step of a field reset; 0: no wait.
struct FieldWaits {
    unsigned afterOff = 0;
    unsigned afterProtocol = 0;
    unsigned afterOn = 0;
};
// The usual waits: 20 ms after the field goes off, 20 ms after the protocol
// choice, 50 ms after the field comes on.
inline constexpr FieldWaits kUsualFieldWaits{20, 20, 50};

// Field off, protocol choice, field on, each followed by its wait. A card
// left halted by an earlier operation is idle again afterwards.
bool ResetField(DeviceOp &op, Protocol protocol, FieldWaits waits = kUsualFieldWaits);

// Runs tryOnce up to attempts times; true at the first success.
template <class F>
bool Attempt(int attempts, F &&tryOnce) {
    for (int i = 0; i < attempts; ++i)
        if (tryOnce()) return true;
    return false;
}

// The driver is not told the size of its out-buffers; this holds any answer.
inline constexpr int kAnswerBufferSize = 256;

// rf_request, rf_anticoll for a 4-byte serial and rf_select. A serial of
// another length is reported as a wrong answer of rf_anticoll. The serial
// on success, nothing otherwise.
std::optional<QByteArray> RequestAndSelect(DeviceOp &op, Request request);
// rf_request, then rf_ul_select (the cascade that yields the 7-byte serial).
std::optional<QByteArray> RequestAndSelectUltraLight(DeviceOp &op, Request request);

// rf_halt: the selected card goes quiet until the field is reset.
bool Halt(DeviceOp &op);
// A whole halt operation: port check, rf_halt, "operation successful".
void RunHaltOperation(CShellContext &context);

// ISO 14443-B: rf_atqb (mode 0). The answer to request on success (its
// length checked when expectedLength is not 0; a wrong length is reported
// with status 0 and "rf_atqb"), nothing otherwise.
std::optional<QByteArray> RequestTypeB(DeviceOp &op, int expectedLength = 0);
// ISO 14443-B activation: field reset for type B, then rf_atqb.
std::optional<QByteArray> ActivateTypeB(DeviceOp &op, FieldWaits waits = kUsualFieldWaits, int expectedLength = 0);

// ST short-range cards: field off, the 's' protocol, 10 ms, field on, then
// rf_st_select. The chip ID (byte 0 of the answer) on success.
std::optional<unsigned char> SelectStCard(DeviceOp &op);

// ISO 15693: rf_init_type with the ISO 15693 selector.
bool ChooseIso15693(DeviceOp &op);
// ISO15693_Inventorys: the UIDs found (bytes 1 to 8 of each 9-byte record;
// a trailing partial record is ignored). False when the call failed.
bool Inventory(DeviceOp &op, std::vector<QByteArray> &uids);
// The UIDs of an inventory answer of length bytes.
std::vector<QByteArray> InventoryUids(const unsigned char *answer, int length);

// Contact slot: OpenCard powers and resets the card in the slot.
bool PowerContactCard(DeviceOp &op);
// OpenCard, then smartcard_rst: the answer to reset, nothing on failure.
std::optional<QByteArray> ResetContactCard(DeviceOp &op);

} // namespace reader
