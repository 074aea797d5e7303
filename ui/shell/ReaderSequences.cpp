#include "ui/shell/ReaderSequences.h"

#include "platform/Host.h"

namespace reader {
namespace {
constexpr unsigned char kFieldOff = 0;
constexpr unsigned char kFieldOn = 1;
constexpr unsigned char kSerialLength = 4;
constexpr unsigned char kAtqbMode = 0;
constexpr int kInventoryRecord = 9;
constexpr int kUidLength = 8;

void Wait(unsigned ms) {
    if (ms > 0) platform::Sleep(ms);
}

QByteArray Bytes(const unsigned char *data, int length) {
    return QByteArray(reinterpret_cast<const char *>(data), length);
}
} // namespace

bool ResetField(DeviceOp &op, Protocol protocol, FieldWaits waits) {
    if (!op.call<&CReaderDriver::rf_antenna_sta>(kDev, kFieldOff)) return false;
    Wait(waits.afterOff);
    if (!op.call<&CReaderDriver::rf_init_type>(kDev, static_cast<unsigned char>(protocol))) return false;
    Wait(waits.afterProtocol);
    if (!op.call<&CReaderDriver::rf_antenna_sta>(kDev, kFieldOn)) return false;
    Wait(waits.afterOn);
    return true;
}

std::optional<QByteArray> RequestAndSelect(DeviceOp &op, Request request) {
    uint16_t atq = 0;
    if (!op.call<&CReaderDriver::rf_request>(kDev, static_cast<unsigned char>(request), &atq)) return std::nullopt;
    unsigned char serial[kAnswerBufferSize] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::rf_anticoll>(kDev, kSerialLength, serial, &length)) return std::nullopt;
    if (length != kSerialLength) {
        op.failWrongLength(kDriverEntryName<&CReaderDriver::rf_anticoll>);
        return std::nullopt;
    }
    unsigned char sak = 0;
    if (!op.call<&CReaderDriver::rf_select>(kDev, serial, int{kSerialLength}, &sak)) return std::nullopt;
    return Bytes(serial, kSerialLength);
}

std::optional<QByteArray> RequestAndSelectUltraLight(DeviceOp &op, Request request) {
    uint16_t atq = 0;
    if (!op.call<&CReaderDriver::rf_request>(kDev, static_cast<unsigned char>(request), &atq)) return std::nullopt;
    unsigned char serial[kAnswerBufferSize] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::rf_ul_select>(kDev, serial, &length)) return std::nullopt;
    return Bytes(serial, length);
}

bool Halt(DeviceOp &op) { return op.call<&CReaderDriver::rf_halt>(kDev); }

void RunHaltOperation(CShellContext &context) {
    DeviceOp op(context);
    if (op.started() && Halt(op)) op.succeed(MsgId::Ok);
}

std::optional<QByteArray> RequestTypeB(DeviceOp &op, int expectedLength) {
    unsigned char answer[kAnswerBufferSize] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::rf_atqb>(kDev, kAtqbMode, answer, &length)) return std::nullopt;
    if (expectedLength != 0 && length != expectedLength) {
        op.failWrongLength(kDriverEntryName<&CReaderDriver::rf_atqb>);
        return std::nullopt;
    }
    return Bytes(answer, length);
}

std::optional<QByteArray> ActivateTypeB(DeviceOp &op, FieldWaits waits, int expectedLength) {
    if (!ResetField(op, Protocol::Iso14443B, waits)) return std::nullopt;
    return RequestTypeB(op, expectedLength);
}

std::optional<unsigned char> SelectStCard(DeviceOp &op) {
    if (!ResetField(op, Protocol::StShortRange, FieldWaits{0, 10, 0})) return std::nullopt;
    unsigned char answer[kAnswerBufferSize] = {};
    if (!op.call<&CReaderDriver::rf_st_select>(kDev, answer)) return std::nullopt;
    return answer[0];
}

bool ChooseIso15693(DeviceOp &op) {
    return op.call<&CReaderDriver::rf_init_type>(kDev, static_cast<unsigned char>(Protocol::Iso15693));
}

bool Inventory(DeviceOp &op, std::vector<QByteArray> &uids) {
    unsigned char answer[kAnswerBufferSize] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::ISO15693_Inventorys>(kDev, answer, &length)) return false;
    uids = InventoryUids(answer, length);
    return true;
}

std::vector<QByteArray> InventoryUids(const unsigned char *answer, int length) {
    std::vector<QByteArray> uids;
    for (int record = 0; record + kInventoryRecord <= length; record += kInventoryRecord)
        uids.push_back(Bytes(answer + record + 1, kUidLength));
    return uids;
}

bool PowerContactCard(DeviceOp &op) { return op.call<&CReaderDriver::OpenCard>(kDev); }

std::optional<QByteArray> ResetContactCard(DeviceOp &op) {
    if (!PowerContactCard(op)) return std::nullopt;
    unsigned char atr[kAnswerBufferSize] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::smartcard_rst>(kDev, atr, &length)) return std::nullopt;
    return Bytes(atr, length);
}

} // namespace reader
