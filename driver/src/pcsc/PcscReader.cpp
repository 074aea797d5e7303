#include "driver/src/pcsc/PcscReader.h"

#include "cardfacts/ClassicValueBlock.h"
#include "cardfacts/ReaderProtocols.h"
#include "driver/src/pcsc/PcscApdu.h"
#include "driver/src/pcsc/PcscAtr.h"
#include "driver/src/pcsc/PcscService.h"

#include <winscard.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace vorlix {

using namespace std::chrono;
using pcsc::statusOf;
using pcsc::wordsOf;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr size_t kLongestAnswer = 255; // the caller's length is one byte
// Room for a short APDU's answer (256 bytes and the status word) and more,
// so that a longer one is told apart instead of cut.
constexpr size_t kAnswerRoom = 1024;
constexpr milliseconds kPollStep{250};

// The LOAD KEYS slots tried in turn, the one that took a key last first:
// volatile memory, key 0 and 1, then non-volatile memory, key 0 and 1.
constexpr std::pair<uint8_t, uint8_t> kKeySlots[] = {
    {pcsc::kKeyInVolatileMemory, 0x00},
    {pcsc::kKeyInVolatileMemory, 0x01},
    {pcsc::kKeyInNonVolatileMemory, 0x00},
    {pcsc::kKeyInNonVolatileMemory, 0x01},
};

std::string envText(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string hexWord(uint16_t sw) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4) text += digits[sw >> shift & 0xF];
    return text;
}

} // namespace

// One PC/SC reader: its name, and the card handle of the session with the
// card in it while one runs.
class PcscReader::Session {
public:
    std::string name;
    SCARDHANDLE handle = 0;
    DWORD protocol = 0;
    bool connected = false;
    Bytes atr;

    void end(DWORD disposition) {
        if (connected) SCardDisconnect(handle, disposition);
        connected = false;
        atr.clear();
    }

    LONG connect(SCARDCONTEXT context, bool coldReset) {
        LONG rv = SCARD_S_SUCCESS;
        if (connected && coldReset) {
            rv = SCardReconnect(handle, SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, SCARD_UNPOWER_CARD,
                                &protocol);
            if (rv != SCARD_S_SUCCESS) end(SCARD_LEAVE_CARD);
        } else if (!connected) {
            rv = SCardConnect(context, name.c_str(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &handle,
                              &protocol);
            connected = rv == SCARD_S_SUCCESS;
        }
        if (rv != SCARD_S_SUCCESS) return rv;
        return readAtr();
    }

    LONG readAtr() {
        BYTE buffer[MAX_ATR_SIZE];
        DWORD atrLength = sizeof buffer, state = 0, proto = 0;
        LONG rv = SCardStatus(handle, nullptr, nullptr, &state, &proto, buffer, &atrLength);
        if (rv != SCARD_S_SUCCESS) {
            end(SCARD_LEAVE_CARD);
            return rv;
        }
        atr.assign(buffer, buffer + std::min<DWORD>(atrLength, sizeof buffer));
        return rv;
    }

    LONG transmit(const Bytes &command, Bytes &answer) {
        if (!connected) return SCARD_E_NO_SMARTCARD;
        const SCARD_IO_REQUEST *pci = protocol == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
        BYTE buffer[kAnswerRoom];
        DWORD length = sizeof buffer;
        LONG rv = SCardTransmit(handle, pci, command.data(), static_cast<DWORD>(command.size()), nullptr, buffer,
                                &length);
        if (rv != SCARD_S_SUCCESS) {
            // The session is over when the card left, was reset or the service went.
            if (rv == SCARD_W_REMOVED_CARD || rv == SCARD_W_RESET_CARD || rv == SCARD_E_NO_SERVICE ||
                rv == SCARD_E_SERVICE_STOPPED || rv == SCARD_E_INVALID_HANDLE || rv == SCARD_E_READER_UNAVAILABLE)
                end(SCARD_LEAVE_CARD);
            return rv;
        }
        answer.assign(buffer, buffer + std::min<DWORD>(length, sizeof buffer));
        return rv;
    }
};

std::optional<PcscReader::Names> PcscReader::fromEnvironment() {
    Names names;
    names.field = envText("VORLIX_READER");
    if (names.field.empty()) return std::nullopt;
    names.contact = envText("VORLIX_CONTACT_READER");
    names.sam = envText("VORLIX_SAM_READER");
    return names;
}

PcscReader::PcscReader(Names names, milliseconds cardWait) : m_names(std::move(names)), m_cardWait(cardWait) {
    m_sessions.resize(3);
}

PcscReader::~PcscReader() { close(); }

void PcscReader::report(const std::string &problem) {
    if (problem == m_lastReport) return; // once: a program that retries must not fill its terminal
    m_lastReport = problem;
    std::cerr << "vorlix: " << problem << std::endl;
}

PcscReader::Session &PcscReader::session(Which which) { return m_sessions[static_cast<size_t>(which)]; }

int PcscReader::open(int, int32_t) {
    close();
    SCARDCONTEXT context = 0;
    LONG rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context);
    if (rv != SCARD_S_SUCCESS) {
        report("the PC/SC service cannot be reached (" + wordsOf(rv) + "): is pcscd running?");
        return reply(statusOf(rv));
    }
    std::vector<pcsc::ReaderState> readers;
    std::string why;
    Status listed = pcsc::listReaders(readers, why);
    auto fail = [&](Status s, const std::string &problem) {
        report(problem);
        SCardReleaseContext(context);
        return reply(s);
    };
    if (listed != Status::Ok) return fail(listed, why);
    auto find = [&](const std::string &wanted, std::string &found) {
        const pcsc::ReaderState *reader = pcsc::readerNamed(readers, wanted);
        if (reader) found = reader->name;
        return reader != nullptr;
    };
    Names resolved;
    if (!find(m_names.field, resolved.field))
        return fail(Status::NoSuchReader, "no PC/SC reader is named \"" + m_names.field + "\"" +
                                              (readers.empty() ? ": " + why : std::string()));
    if (m_names.contact.empty()) resolved.contact = resolved.field;
    else if (!find(m_names.contact, resolved.contact))
        return fail(Status::NoSuchReader, "no PC/SC reader is named \"" + m_names.contact + "\" (contact slot)");
    if (!m_names.sam.empty() && !find(m_names.sam, resolved.sam))
        return fail(Status::NoSuchReader, "no PC/SC reader is named \"" + m_names.sam + "\" (SAM slot)");
    m_context = static_cast<long>(context);
    m_hasContext = true;
    m_resolved = resolved;
    session(Which::Field).name = resolved.field;
    session(Which::Contact).name = resolved.contact;
    session(Which::Sam).name = resolved.sam;
    m_open = true;
    m_protocol = cardfacts::protocol::kIso14443A;
    m_kind = CardKind::Unknown;
    m_lastReport.clear();
    return reply(Status::Ok);
}

int PcscReader::close() {
    bool wasOpen = m_open;
    for (Session &s : m_sessions) s.end(SCARD_LEAVE_CARD);
    if (m_hasContext) SCardReleaseContext(static_cast<SCARDCONTEXT>(m_context));
    m_hasContext = false;
    m_open = false;
    m_keySlot.reset();
    return reply(wasOpen ? Status::Ok : Status::PortClosed);
}

Status PcscReader::ready(int icdev) const {
    if (!m_open) return Status::PortClosed;
    return icdev == 0 ? Status::Ok : Status::NoReader;
}

Status PcscReader::notSupported(const char *entry) {
    if (m_open) report(std::string(entry) + ": this PC/SC reader does not support the operation");
    return m_open ? Status::NotSupported : Status::PortClosed;
}

// ---- the field: a card's session ----

Status PcscReader::fieldCard() {
    Session &field = session(Which::Field);
    if (field.connected) return Status::Ok;
    SCARDCONTEXT context = static_cast<SCARDCONTEXT>(m_context);
    // Wait for a card, a bounded time.
    SCARD_READERSTATE state{};
    state.szReader = field.name.c_str();
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    auto deadline = steady_clock::now() + m_cardWait;
    for (;;) {
        LONG rv = SCardGetStatusChange(context, 0, &state, 1);
        if (rv != SCARD_S_SUCCESS && rv != SCARD_E_TIMEOUT) {
            report("waiting for a card in " + field.name + ": " + wordsOf(rv));
            return statusOf(rv, true);
        }
        if (state.dwEventState & SCARD_STATE_PRESENT) break;
        if (state.dwEventState & (SCARD_STATE_UNKNOWN | SCARD_STATE_UNAVAILABLE)) {
            report("the PC/SC reader " + field.name + " is gone");
            return Status::NoSuchReader;
        }
        auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) return Status::NoCard;
        state.dwCurrentState = state.dwEventState & ~SCARD_STATE_CHANGED;
        rv = SCardGetStatusChange(context, static_cast<DWORD>(std::min(left, kPollStep).count()), &state, 1);
        if (rv != SCARD_S_SUCCESS && rv != SCARD_E_TIMEOUT) {
            report("waiting for a card in " + field.name + ": " + wordsOf(rv));
            return statusOf(rv, true);
        }
        state.dwCurrentState = SCARD_STATE_UNAWARE;
    }
    if (LONG rv = field.connect(context, false); rv != SCARD_S_SUCCESS) {
        report("connecting to the card in " + field.name + ": " + wordsOf(rv));
        return statusOf(rv, true);
    }
    std::optional<pcsc::ContactlessAtr> atr = pcsc::readContactlessAtr(field.atr);
    m_kind = !atr ? CardKind::Unknown : atr->storageCard ? CardKind::Storage : CardKind::SmartCard;
    m_historical = atr ? atr->historical : Bytes();
    m_uid.clear();
    Bytes uid;
    if (Status s = storageCommand({pcsc::kPcscClass, pcsc::kGetData, 0x00, 0x00, 0x00}, uid, "GET DATA (UID)");
        s != Status::Ok) {
        field.end(SCARD_LEAVE_CARD);
        return s;
    }
    m_uid = uid;
    return Status::Ok;
}

Status PcscReader::statusOfWord(uint16_t sw, const char *what) {
    if (sw == pcsc::sw::kOk) return Status::Ok;
    m_lastStatusWord = sw;
    report(std::string(what) + ": the reader answered " + hexWord(sw));
    switch (sw) {
    case pcsc::sw::kFailed:
    case pcsc::sw::kSecurityNotSatisfied: return Status::Refused;
    case pcsc::sw::kIncompatibleStructure: return Status::NotValueBlock;
    case pcsc::sw::kFunctionNotSupported:
    case pcsc::sw::kInsNotSupported:
    case pcsc::sw::kClassNotSupported: return Status::NotSupported;
    case pcsc::sw::kWrongParameters:
    case pcsc::sw::kWrongLength:
    case 0x6A82: // the address lies outside the card
        return Status::BadArgument;
    default: return Status::ReaderStatusWord;
    }
}

Status PcscReader::storageCommand(const Bytes &apdu, Bytes &data, const char *what) {
    m_lastStatusWord.reset();
    Bytes answer;
    LONG rv = session(Which::Field).transmit(apdu, answer);
    if (rv != SCARD_S_SUCCESS) {
        report(std::string(what) + ": " + wordsOf(rv));
        return statusOf(rv);
    }
    if (answer.size() < 2) {
        report(std::string(what) + ": the reader's answer has no status word");
        return Status::PcscFailure;
    }
    uint16_t sw = static_cast<uint16_t>(answer[answer.size() - 2] << 8 | answer.back());
    answer.resize(answer.size() - 2);
    data = std::move(answer);
    return statusOfWord(sw, what);
}

int PcscReader::rf_request(int icdev, unsigned char mode, uint16_t *atq) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!atq || (mode != 0x26 && mode != 0x52)) return reply(Status::BadArgument);
    if (m_protocol != cardfacts::protocol::kIso14443A) return reply(Status::NoCard);
    Status s = fieldCard();
    // PC/SC gives no ATQA; the card's kind is in its ATR.
    if (s == Status::Ok) *atq = 0;
    return reply(s);
}

int PcscReader::rf_anticoll(int icdev, unsigned char, unsigned char *snr, unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!snr || !len) return reply(Status::BadArgument);
    if (Status s = fieldCard(); s != Status::Ok) return reply(s);
    if (m_uid.empty() || m_uid.size() > 10) return reply(Status::NoCard);
    std::memcpy(snr, m_uid.data(), m_uid.size());
    *len = static_cast<unsigned char>(m_uid.size());
    return reply(Status::Ok);
}

int PcscReader::rf_select(int icdev, const unsigned char *snr, int snrlen, unsigned char *sak) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!snr || !sak || snrlen < 4 || snrlen > 10) return reply(Status::BadArgument);
    if (Status s = fieldCard(); s != Status::Ok) return reply(s);
    // Only the card in session can be selected; a UID given by its first
    // cascade level names it too.
    size_t compared = std::min<size_t>(static_cast<size_t>(snrlen), m_uid.size());
    if (m_uid.size() < 4 || !std::equal(snr, snr + compared, m_uid.begin()) ||
        (static_cast<size_t>(snrlen) != m_uid.size() && snrlen != 4))
        return reply(Status::NoCard);
    *sak = 0; // PC/SC gives no SAK
    return reply(Status::Ok);
}

int PcscReader::rf_ul_select(int icdev, unsigned char *snr, unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!snr || !len) return reply(Status::BadArgument);
    if (m_protocol != cardfacts::protocol::kIso14443A) return reply(Status::NoCard);
    if (Status s = fieldCard(); s != Status::Ok) return reply(s);
    std::memcpy(snr, m_uid.data(), std::min<size_t>(m_uid.size(), 10));
    *len = static_cast<unsigned char>(std::min<size_t>(m_uid.size(), 10));
    return reply(Status::Ok);
}

int PcscReader::rf_halt(int icdev) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    Session &field = session(Which::Field);
    if (!field.connected) return reply(Status::NoCard);
    // The card's session ends; a reset makes the next one start afresh, as
    // a halted card must be woken and authenticated again.
    field.end(SCARD_RESET_CARD);
    return reply(Status::Ok);
}

int PcscReader::rf_antenna_sta(int icdev, unsigned char mode) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (mode > 1) return reply(Status::BadArgument);
    // Off unpowers the card; on has the next request connect afresh.
    if (mode == 0) session(Which::Field).end(SCARD_UNPOWER_CARD);
    return reply(Status::Ok);
}

int PcscReader::rf_init_type(int icdev, unsigned char type) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    using namespace cardfacts::protocol;
    if (type != kIso14443A && type != kIso14443B && type != kAt88rf020 && type != kStShortRange && type != kIso15693)
        return reply(Status::BadArgument);
    m_protocol = type;
    return reply(Status::Ok);
}

// ---- Mifare Classic and UltraLight through the storage-card commands ----

Status PcscReader::loadKey(const uint8_t *key6, uint8_t &slot) {
    std::vector<std::pair<uint8_t, uint8_t>> order(std::begin(kKeySlots), std::end(kKeySlots));
    if (m_keySlot) {
        order.erase(std::remove(order.begin(), order.end(), *m_keySlot), order.end());
        order.insert(order.begin(), *m_keySlot);
    }
    Status last = Status::NotSupported;
    for (const auto &[where, number] : order) {
        Bytes apdu = {pcsc::kPcscClass, pcsc::kLoadKeys, where, number, 0x06};
        apdu.insert(apdu.end(), key6, key6 + 6);
        Bytes answer;
        LONG rv = session(Which::Field).transmit(apdu, answer);
        std::fill(apdu.begin() + 5, apdu.end(), 0); // no copy of the key stays behind
        if (rv != SCARD_S_SUCCESS) {
            report(std::string("LOAD KEYS: ") + wordsOf(rv));
            return statusOf(rv);
        }
        if (answer.size() == 2 && answer[0] == 0x90 && answer[1] == 0x00) {
            m_keySlot = std::make_pair(where, number);
            slot = number;
            return Status::Ok;
        }
        // The reader refused this slot: another may do.
        if (answer.size() >= 2) m_lastStatusWord = static_cast<uint16_t>(answer[answer.size() - 2] << 8 | answer.back());
        last = Status::ReaderStatusWord;
    }
    report("LOAD KEYS: the reader took the key in none of its slots");
    return last;
}

int PcscReader::rf_M1_authentication2(int icdev, unsigned char keytype, unsigned char block, const unsigned char *key6) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!key6 || (keytype != pcsc::kKeyTypeA && keytype != pcsc::kKeyTypeB)) return reply(Status::BadArgument);
    if (Status s = fieldCard(); s != Status::Ok) return reply(s);
    if (m_kind != CardKind::Storage) return reply(notSupported("rf_M1_authentication2"));
    uint8_t slot = 0;
    if (Status s = loadKey(key6, slot); s != Status::Ok) return reply(s);
    Bytes apdu = {pcsc::kPcscClass, pcsc::kGeneralAuthenticate, 0x00, 0x00, 0x05, 0x01, 0x00, block, keytype, slot};
    Bytes data;
    Status s = storageCommand(apdu, data, "GENERAL AUTHENTICATE");
    // The reader's "operation failed" after an authentication is the card refusing the key.
    return reply(s == Status::Refused ? Status::AuthFailed : s);
}

Status PcscReader::readBlock(uint8_t block, uint8_t *out, size_t wanted) {
    if (Status s = fieldCard(); s != Status::Ok) return s;
    if (m_kind != CardKind::Storage) return Status::NotSupported;
    Bytes data;
    Bytes apdu = {pcsc::kPcscClass, pcsc::kReadBinary, 0x00, block, static_cast<uint8_t>(wanted)};
    if (Status s = storageCommand(apdu, data, "READ BINARY"); s != Status::Ok) return s;
    if (data.size() != wanted) {
        report("READ BINARY: the reader answered " + std::to_string(data.size()) + " bytes for " +
               std::to_string(wanted));
        return Status::PcscFailure;
    }
    std::memcpy(out, data.data(), wanted);
    return Status::Ok;
}

Status PcscReader::writeBlock(uint8_t block, const uint8_t *bytes, size_t size) {
    if (Status s = fieldCard(); s != Status::Ok) return s;
    if (m_kind != CardKind::Storage) return Status::NotSupported;
    Bytes apdu = {pcsc::kPcscClass, pcsc::kUpdateBinary, 0x00, block, static_cast<uint8_t>(size)};
    apdu.insert(apdu.end(), bytes, bytes + size);
    Bytes data;
    return storageCommand(apdu, data, "UPDATE BINARY");
}

int PcscReader::rf_M1_read(int icdev, unsigned char block, unsigned char *data, unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!data || !len) return reply(Status::BadArgument);
    Status s = readBlock(block, data, 16);
    if (s == Status::Ok) *len = 16;
    return reply(s);
}

int PcscReader::rf_M1_write(int icdev, unsigned char block, const unsigned char *data16) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!data16) return reply(Status::BadArgument);
    return reply(writeBlock(block, data16, 16));
}

int PcscReader::rf_ul_write(int icdev, unsigned char page, const unsigned char *data4) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!data4) return reply(Status::BadArgument);
    return reply(writeBlock(page, data4, 4));
}

int PcscReader::rf_M1_initval(int icdev, unsigned char block, int32_t value) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    std::array<uint8_t, 16> formatted = cardfacts::ValueBlock{value, block}.encode();
    return reply(writeBlock(block, formatted.data(), formatted.size()));
}

int PcscReader::rf_M1_readval(int icdev, unsigned char block, int32_t *value) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!value) return reply(Status::BadArgument);
    uint8_t data[16];
    if (Status s = readBlock(block, data, 16); s != Status::Ok) return reply(s);
    std::optional<cardfacts::ValueBlock> decoded = cardfacts::ValueBlock::decode(data);
    if (!decoded) return reply(Status::NotValueBlock);
    *value = decoded->value;
    return reply(Status::Ok);
}

Status PcscReader::changeValue(bool increment, uint8_t block, int32_t amount) {
    if (amount < 0) return Status::BadArgument; // a negative increment would be a decrement the rights may forbid
    if (Status s = fieldCard(); s != Status::Ok) return s;
    if (m_kind != CardKind::Storage) return Status::NotSupported;
    pcsc::ValueChange change{increment, block, static_cast<uint32_t>(amount)};
    Bytes tlv = change.bytes();
    Bytes apdu = {pcsc::kPcscClass, pcsc::kEnvelope, 0x00, pcsc::kIncrementDecrement, static_cast<uint8_t>(tlv.size())};
    apdu.insert(apdu.end(), tlv.begin(), tlv.end());
    apdu.push_back(0x00);
    Bytes data;
    Status s = storageCommand(apdu, data, increment ? "INCREMENT" : "DECREMENT");
    // A reader without the command refuses it whole: nothing changed.
    if (m_lastStatusWord && s != Status::Ok && *m_lastStatusWord == pcsc::sw::kWrongData) return Status::NotSupported;
    return s;
}

int PcscReader::rf_M1_increment(int icdev, unsigned char block, int32_t value) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    return reply(changeValue(true, block, value));
}

int PcscReader::rf_M1_decrement(int icdev, unsigned char block, int32_t value) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    return reply(changeValue(false, block, value));
}

// ---- ISO 14443-4 cards ----

Status PcscReader::smartCardReset(uint8_t *data, uint8_t *length) {
    if (!data || !length) return Status::BadArgument;
    if (Status s = fieldCard(); s != Status::Ok) return s;
    if (m_kind != CardKind::SmartCard) return Status::Refused; // a card without the protocol
    // The UID and an ATS around the historical bytes the reader reports:
    // TL, then T0 saying no interface bytes follow (the reader does not pass them on).
    Bytes answer = m_uid;
    answer.push_back(static_cast<uint8_t>(2 + m_historical.size()));
    answer.push_back(0x00);
    answer.insert(answer.end(), m_historical.begin(), m_historical.end());
    if (answer.size() > kLongestAnswer) return Status::PcscFailure;
    std::memcpy(data, answer.data(), answer.size());
    *length = static_cast<uint8_t>(answer.size());
    return Status::Ok;
}

int PcscReader::rf_typea_rst(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (mode != 0x26 && mode != 0x52) return reply(Status::BadArgument);
    if (m_protocol != cardfacts::protocol::kIso14443A) return reply(Status::NoCard);
    return reply(smartCardReset(data, len));
}

int PcscReader::rf_DESFire_rst(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) {
    return rf_typea_rst(icdev, mode, data, len);
}

int PcscReader::rf_atqb(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!data || !len || mode > 1) return reply(Status::BadArgument);
    if (m_protocol != cardfacts::protocol::kIso14443B) return reply(Status::NoCard);
    if (Status s = fieldCard(); s != Status::Ok) return reply(s);
    // 50h, the PUPI, then the application data and protocol information
    // that the ATR's historical bytes carry for a type B card.
    if (m_kind != CardKind::SmartCard || m_uid.size() != 4 || m_historical.size() < 7) return reply(Status::NoCard);
    Bytes atqb = {0x50};
    atqb.insert(atqb.end(), m_uid.begin(), m_uid.end());
    atqb.insert(atqb.end(), m_historical.begin(), m_historical.begin() + 7);
    std::memcpy(data, atqb.data(), atqb.size());
    *len = static_cast<unsigned char>(atqb.size());
    return reply(Status::Ok);
}

int PcscReader::rf_cos_command(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp,
                               unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if ((!cmd && cmdlen > 0) || cmdlen < 0 || cmdlen > static_cast<int>(kAnswerRoom) || !resp || !len)
        return reply(Status::BadArgument);
    Session &field = session(Which::Field);
    if (!field.connected || m_kind != CardKind::SmartCard) return reply(Status::NoCard);
    Bytes answer;
    LONG rv = field.transmit(Bytes(cmd, cmd + cmdlen), answer);
    if (rv != SCARD_S_SUCCESS) {
        report("rf_cos_command: " + wordsOf(rv));
        return reply(statusOf(rv));
    }
    if (answer.size() > kLongestAnswer) return reply(Status::BadArgument);
    std::memcpy(resp, answer.data(), answer.size());
    *len = static_cast<unsigned char>(answer.size());
    return reply(Status::Ok);
}

int PcscReader::rf_cl_deselect(int icdev) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    Session &field = session(Which::Field);
    if (!field.connected) return reply(Status::NoCard);
    field.end(SCARD_RESET_CARD);
    return reply(Status::Ok);
}

// ---- the contact slot and the SAM slot ----

Status PcscReader::slotReset(Which which, uint8_t *atr, uint8_t *length) {
    if (!atr || !length) return Status::BadArgument;
    Session &slot = session(which);
    if (slot.name.empty()) return Status::NoSuchReader;
    if (LONG rv = slot.connect(static_cast<SCARDCONTEXT>(m_context), true); rv != SCARD_S_SUCCESS) {
        report("resetting the card in " + slot.name + ": " + wordsOf(rv));
        return statusOf(rv, true);
    }
    if (slot.atr.empty() || slot.atr.size() > kLongestAnswer) return Status::NoCard;
    std::memcpy(atr, slot.atr.data(), slot.atr.size());
    *length = static_cast<uint8_t>(slot.atr.size());
    return Status::Ok;
}

Status PcscReader::slotCommand(Which which, const uint8_t *command, int commandLength, uint8_t *response,
                               uint8_t *length) {
    if ((!command && commandLength > 0) || commandLength < 0 || commandLength > static_cast<int>(kAnswerRoom) ||
        !response || !length)
        return Status::BadArgument;
    Session &slot = session(which);
    if (slot.name.empty()) return Status::NoSuchReader;
    if (!slot.connected) return Status::NoCard; // reset it first
    Bytes answer;
    if (LONG rv = slot.transmit(Bytes(command, command + commandLength), answer); rv != SCARD_S_SUCCESS) {
        report("a command to the card in " + slot.name + ": " + wordsOf(rv));
        return statusOf(rv);
    }
    if (answer.size() > kLongestAnswer) return Status::BadArgument;
    std::memcpy(response, answer.data(), answer.size());
    *length = static_cast<uint8_t>(answer.size());
    return Status::Ok;
}

int PcscReader::OpenCard(int icdev) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    uint8_t atr[MAX_ATR_SIZE + 1], length = 0;
    return reply(slotReset(Which::Contact, atr, &length));
}

int PcscReader::smartcard_rst(int icdev, unsigned char *atr, unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    return reply(slotReset(Which::Contact, atr, len));
}

int PcscReader::smartcard_cos(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp,
                              unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    return reply(slotCommand(Which::Contact, cmd, cmdlen, resp, len));
}

int PcscReader::rf_init_sam(int icdev, unsigned char baud) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (baud > 1) return reply(Status::BadArgument);
    // The PC/SC reader negotiates the SAM's rate itself.
    return reply(session(Which::Sam).name.empty() ? Status::NoSuchReader : Status::Ok);
}

int PcscReader::rf_sam_rst(int icdev, unsigned char *atr, unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    return reply(slotReset(Which::Sam, atr, len));
}

int PcscReader::rf_sam_cos(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp, unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    return reply(slotCommand(Which::Sam, cmd, cmdlen, resp, len));
}

// ---- the reader itself ----

int PcscReader::rf_get_model(int icdev, unsigned char *text, unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!text || !len) return reply(Status::BadArgument);
    // The model is the PC/SC reader's name.
    const std::string &name = session(Which::Field).name;
    size_t size = std::min<size_t>(name.size(), kLongestAnswer);
    std::memcpy(text, name.data(), size);
    *len = static_cast<unsigned char>(size);
    return reply(Status::Ok);
}

// ---- ISO 15693: block reads and writes where the reader offers them ----

int PcscReader::ISO15693_Read(int icdev, unsigned char, const unsigned char *uid8, unsigned char block,
                              unsigned char count, unsigned char *data, unsigned char *len) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!uid8 || !data || !len || count == 0) return reply(Status::BadArgument);
    if (m_protocol != cardfacts::protocol::kIso15693) return reply(Status::NoCard);
    if (Status s = fieldCard(); s != Status::Ok) return reply(s);
    if (m_uid.size() != 8 || !std::equal(m_uid.begin(), m_uid.end(), uid8)) return reply(Status::NoCard);
    Bytes all;
    for (unsigned b = block; b < static_cast<unsigned>(block) + count; ++b) {
        Bytes one;
        Bytes apdu = {pcsc::kPcscClass, pcsc::kReadBinary, 0x00, static_cast<uint8_t>(b), 0x00};
        if (Status s = storageCommand(apdu, one, "READ BINARY"); s != Status::Ok) return reply(s);
        all.insert(all.end(), one.begin(), one.end());
        if (all.size() > kLongestAnswer) return reply(Status::BadArgument);
    }
    std::memcpy(data, all.data(), all.size());
    *len = static_cast<unsigned char>(all.size());
    return reply(Status::Ok);
}

int PcscReader::ISO15693_Write(int icdev, unsigned char, const unsigned char *uid8, unsigned char block,
                               const unsigned char *data) {
    if (Status s = ready(icdev); s != Status::Ok) return reply(s);
    if (!uid8 || !data) return reply(Status::BadArgument);
    if (m_protocol != cardfacts::protocol::kIso15693) return reply(Status::NoCard);
    if (Status s = fieldCard(); s != Status::Ok) return reply(s);
    if (m_uid.size() != 8 || !std::equal(m_uid.begin(), m_uid.end(), uid8)) return reply(Status::NoCard);
    // The block size is what a read of the block gives.
    Bytes current;
    Bytes read = {pcsc::kPcscClass, pcsc::kReadBinary, 0x00, block, 0x00};
    if (Status s = storageCommand(read, current, "READ BINARY"); s != Status::Ok) return reply(s);
    if (current.empty() || current.size() > 32) return reply(Status::PcscFailure);
    Bytes apdu = {pcsc::kPcscClass, pcsc::kUpdateBinary, 0x00, block, static_cast<uint8_t>(current.size())};
    apdu.insert(apdu.end(), data, data + current.size());
    Bytes none;
    return reply(storageCommand(apdu, none, "UPDATE BINARY"));
}

// ---- what PC/SC cannot carry ----

#define VORLIX_PCSC_UNSUPPORTED(name, params) \
    int PcscReader::name params { return reply(notSupported(#name)); }

VORLIX_PCSC_UNSUPPORTED(rf_init_device_number, (uint16_t))
VORLIX_PCSC_UNSUPPORTED(rf_get_device_number, (unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_beep, (int, unsigned char))
VORLIX_PCSC_UNSUPPORTED(rf_light, (int, unsigned char))
VORLIX_PCSC_UNSUPPORTED(ReadTime, (int, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(WriteTime, (int, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_transceive, (int, unsigned char, const unsigned char *, int, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_at020_check, (int, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_at020_read, (int, unsigned char, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_at020_write, (int, unsigned char, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_at020_lock, (int, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_at020_count, (int, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_at020_deselect, (int))
VORLIX_PCSC_UNSUPPORTED(rf_thr1064_read, (int, unsigned char, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_thr1064_write, (int, unsigned char, const unsigned char *, int))
VORLIX_PCSC_UNSUPPORTED(rf_thr1064_check, (int, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_st_select, (int, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_sr176_readblock, (int, unsigned char, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_sr176_writeblock, (int, unsigned char, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_sr176_protectblock, (int, unsigned char))
VORLIX_PCSC_UNSUPPORTED(rf_srix4k_readblock, (int, unsigned char, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_srix4k_writeblock, (int, unsigned char, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_srix4k_getuid, (int, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_srix4k_writelockreg, (int, unsigned char))
VORLIX_PCSC_UNSUPPORTED(ISO15693_Inventorys, (int, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(ISO15693_Lock_Block, (int, unsigned char, const unsigned char *, unsigned char))
VORLIX_PCSC_UNSUPPORTED(ISO15693_Write_AFI, (int, unsigned char, const unsigned char *, unsigned char))
VORLIX_PCSC_UNSUPPORTED(ISO15693_Lock_AFI, (int, unsigned char, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(ISO15693_Write_DSFID, (int, unsigned char, const unsigned char *, unsigned char))
VORLIX_PCSC_UNSUPPORTED(ISO15693_Lock_DSFID, (int, unsigned char, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(ISO15693_Get_System_Information,
                        (int, unsigned char, const unsigned char *, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(ISO15693_Get_Block_Security,
                        (int, unsigned char, const unsigned char *, unsigned char, unsigned char, unsigned char *,
                         unsigned char *))
VORLIX_PCSC_UNSUPPORTED(Srf55vp_Read, (int, const unsigned char *, unsigned char, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(Srf55vp_Write_Reread,
                        (int, const unsigned char *, unsigned char, const unsigned char *, unsigned char *,
                         unsigned char *))
VORLIX_PCSC_UNSUPPORTED(AT24_read, (int, int, int, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(AT24_write, (int, int, int, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(AT1608_Rst, (int, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(AT1608_Authenticate, (int, const unsigned char *, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(AT1608_VerifyPassword, (int, unsigned char, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(AT1608_Read, (int, int, int, unsigned char, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(AT1608_Write, (int, int, int, const unsigned char *, unsigned char))
VORLIX_PCSC_UNSUPPORTED(AT1608_ReadFuse1, (int, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(AT1608_WriteFuse1, (int))
VORLIX_PCSC_UNSUPPORTED(rf_Shc1102_Auth, (int, const unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_Shc1102_Read, (int, unsigned char, unsigned char *, unsigned char *))
VORLIX_PCSC_UNSUPPORTED(rf_Shc1102_Write, (int, unsigned char, const unsigned char *))

#undef VORLIX_PCSC_UNSUPPORTED

} // namespace vorlix
