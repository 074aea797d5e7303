#include "driver/src/pcsc/PcscService.h"

#include <winscard.h>

#include <algorithm>

namespace vorlix::pcsc {

Status statusOf(long pcscCode, bool connecting) {
    switch (static_cast<LONG>(pcscCode)) {
    case SCARD_S_SUCCESS: return Status::Ok;
    case SCARD_E_NO_SERVICE:
    case SCARD_E_SERVICE_STOPPED:
    case SCARD_E_INVALID_HANDLE: // the service restarted: the handles are gone
        return Status::NoService;
    case SCARD_E_UNKNOWN_READER:
    case SCARD_E_READER_UNAVAILABLE:
    case SCARD_E_NO_READERS_AVAILABLE: return Status::NoSuchReader;
    case SCARD_E_NO_SMARTCARD:
    case SCARD_E_TIMEOUT:
    case SCARD_W_UNRESPONSIVE_CARD:
    case SCARD_W_UNSUPPORTED_CARD: return Status::NoCard;
    case SCARD_W_REMOVED_CARD:
    case SCARD_W_UNPOWERED_CARD: return connecting ? Status::NoCard : Status::CardRemoved;
    case SCARD_W_RESET_CARD: return Status::CardReset;
    case SCARD_E_SHARING_VIOLATION: return Status::ReaderShared;
    case SCARD_E_INVALID_PARAMETER:
    case SCARD_E_INSUFFICIENT_BUFFER: return Status::BadArgument;
    default: return Status::PcscFailure;
    }
}

std::string wordsOf(long pcscCode) { return pcsc_stringify_error(static_cast<LONG>(pcscCode)); }

Status listReaders(std::vector<ReaderState> &readers, std::string &why) {
    readers.clear();
    SCARDCONTEXT context = 0;
    LONG rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context);
    if (rv != SCARD_S_SUCCESS) {
        why = "the PC/SC service cannot be reached: " + wordsOf(rv);
        return statusOf(rv);
    }
    DWORD size = 0;
    rv = SCardListReaders(context, nullptr, nullptr, &size);
    std::vector<char> names(size + 1, '\0');
    if (rv == SCARD_S_SUCCESS) rv = SCardListReaders(context, nullptr, names.data(), &size);
    if (rv == SCARD_E_NO_READERS_AVAILABLE) {
        SCardReleaseContext(context);
        why = "the PC/SC service runs but knows no reader";
        return Status::Ok;
    }
    if (rv != SCARD_S_SUCCESS) {
        SCardReleaseContext(context);
        why = "the PC/SC service did not list its readers: " + wordsOf(rv);
        return statusOf(rv);
    }
    names.resize(std::min<size_t>(size, names.size() - 1));
    names.push_back('\0');
    for (const char *name = names.data(); *name; name += std::char_traits<char>::length(name) + 1) {
        ReaderState reader;
        reader.name = name;
        SCARD_READERSTATE state{};
        state.szReader = name;
        state.dwCurrentState = SCARD_STATE_UNAWARE;
        if (SCardGetStatusChange(context, 0, &state, 1) == SCARD_S_SUCCESS) {
            reader.cardPresent = (state.dwEventState & SCARD_STATE_PRESENT) != 0;
            reader.exclusive = (state.dwEventState & SCARD_STATE_EXCLUSIVE) != 0;
            size_t atrSize = std::min<size_t>(state.cbAtr, sizeof state.rgbAtr);
            if (reader.cardPresent) reader.atr.assign(state.rgbAtr, state.rgbAtr + atrSize);
        }
        readers.push_back(std::move(reader));
        if (names.data() + names.size() <= name) break;
    }
    SCardReleaseContext(context);
    return Status::Ok;
}

const ReaderState *readerNamed(const std::vector<ReaderState> &readers, const std::string &wanted) {
    if (wanted.empty()) return nullptr;
    for (const ReaderState &reader : readers)
        if (reader.name == wanted) return &reader;
    for (const ReaderState &reader : readers)
        if (reader.name.compare(0, wanted.size(), wanted) == 0) return &reader;
    return nullptr;
}

} // namespace vorlix::pcsc
