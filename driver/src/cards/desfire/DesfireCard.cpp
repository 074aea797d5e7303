#include "driver/src/cards/desfire/DesfireCard.h"

#include <algorithm>

namespace vorlix {

using namespace desfire;

namespace {

// GetVersion: vendor 04h, type 01h, subtype 01h, version 1.0 hardware and
// 1.4 software, storage size 18h (4096 bytes), protocol 05h (ISO/IEC 14443-2
// and -3).
constexpr uint8_t kHardware[] = {0x04, 0x01, 0x01, 0x01, 0x00, 0x18, 0x05};
constexpr uint8_t kSoftware[] = {0x04, 0x01, 0x01, 0x01, 0x04, 0x18, 0x05};
constexpr uint8_t kPiccMaxKeys = 0x01;

uint32_t little24(const uint8_t *p) { return p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16; }

void appendLittle24(std::vector<uint8_t> &out, uint32_t value) {
    out.insert(out.end(), {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                           static_cast<uint8_t>(value >> 16)});
}

bool grants(uint8_t key) { return key == kFreeAccess; }

// The status for a right that no one has without authenticating.
uint8_t refusal(uint8_t key, uint8_t other) {
    return key == kNoAccess && other == kNoAccess ? kPermissionDenied : kAuthenticationError;
}

} // namespace

std::vector<uint8_t> DesfireCard::ats() const {
    // TL 06h; T0 75h: TA, TB and TC follow, FSCI 5 (frames of 64 bytes);
    // TA 77h: 106 to 848 kbit/s both ways; TB 81h: FWI 8, SFGI 1; TC 02h:
    // CID supported, NAD not; one historical byte 80h.
    return {0x06, 0x75, 0x77, 0x81, 0x02, 0x80};
}

void DesfireCard::onProtocolStarted() {
    m_application.reset();
    m_frames.clear();
    m_write.reset();
}

std::vector<uint8_t> DesfireCard::answer(const std::vector<uint8_t> &command) {
    if (command.empty() || command[0] != kWrappedClass) {
        if (!command.empty() && command[0] == 0x00) return {0x6D, 0x00}; // no ISO/IEC 7816-4 command set here
        return native(command);
    }
    // 90 code 00 00 [Lc data] [Le]
    size_t size = command.size();
    if (size < 5) return {0x67, 0x00};
    if (command[2] != 0x00 || command[3] != 0x00) return {0x6A, 0x86};
    size_t lc = size == 5 ? 0 : command[4];
    bool fits = size == 5 || size == 5 + lc || size == 6 + lc;
    if (!fits || (size == 6 + lc && command.back() != 0x00)) return {0x67, 0x00};
    std::vector<uint8_t> nativeCommand{command[1]};
    if (size > 5) nativeCommand.insert(nativeCommand.end(), command.begin() + 5, command.begin() + 5 + lc);
    std::vector<uint8_t> reply = native(nativeCommand);
    std::vector<uint8_t> wrapped(reply.begin() + 1, reply.end());
    wrapped.push_back(0x91);
    wrapped.push_back(reply[0]);
    return wrapped;
}

std::vector<uint8_t> DesfireCard::native(const std::vector<uint8_t> &command) {
    if (command.empty()) return {kLengthError};
    std::vector<uint8_t> data(command.begin() + 1, command.end());
    Reply reply = command[0] == kAdditionalFrame ? additionalFrame(data) : dispatch(command[0], data);
    std::vector<uint8_t> out{reply.status};
    out.insert(out.end(), reply.data.begin(), reply.data.end());
    return out;
}

DesfireCard::Reply DesfireCard::dispatch(uint8_t code, const std::vector<uint8_t> &data) {
    // Any command but AFh ends an exchange of several frames.
    m_frames.clear();
    m_write.reset();
    switch (code) {
    case kGetVersion: return getVersion(data);
    case kGetApplicationIds: return getApplicationIds(data);
    case kSelectApplication: return selectApplication(data);
    case kGetFileIds: return getFileIds(data);
    case kGetFileSettings: return getFileSettings(data);
    case kGetKeySettings: return getKeySettings(data);
    case kGetFreeMemory: return getFreeMemory(data);
    case kReadData: return readData(data);
    case kWriteData: return writeData(data);
    case kCreateApplication: return createApplication(data);
    case kCreateStdDataFile: return createStdDataFile(data);
    case kDeleteApplication: return deleteApplication(data);
    case kDeleteFile: return deleteFile(data);
    default: return {kIllegalCommand, {}};
    }
}

DesfireCard::Reply DesfireCard::additionalFrame(const std::vector<uint8_t> &data) {
    if (m_write) return continueWrite(data);
    if (m_frames.empty() || !data.empty()) {
        m_frames.clear();
        return {kIllegalCommand, {}};
    }
    Reply next = m_frames.front();
    m_frames.pop_front();
    return next;
}

DesfireCard::Reply DesfireCard::getVersion(const std::vector<uint8_t> &data) {
    if (!data.empty()) return {kLengthError, {}};
    std::vector<uint8_t> production = record().uid;
    std::vector<uint8_t> made = layout().productionData();
    production.insert(production.end(), made.begin(), made.end());
    m_frames = {{kAdditionalFrame, {std::begin(kSoftware), std::end(kSoftware)}}, {kOk, production}};
    return {kAdditionalFrame, {std::begin(kHardware), std::end(kHardware)}};
}

DesfireCard::Reply DesfireCard::getApplicationIds(const std::vector<uint8_t> &data) {
    if (!data.empty()) return {kLengthError, {}};
    std::vector<uint8_t> ids;
    for (const Application &a : layout().applications()) appendLittle24(ids, a.aid);
    return inFrames(std::move(ids));
}

DesfireCard::Reply DesfireCard::selectApplication(const std::vector<uint8_t> &data) {
    if (data.size() != 3) return {kLengthError, {}};
    uint32_t aid = little24(data.data());
    if (aid == 0) {
        m_application.reset();
        return {kOk, {}};
    }
    std::optional<Application> a = layout().application(aid);
    if (!a) return {kApplicationNotFound, {}};
    m_application = a->entry;
    return {kOk, {}};
}

DesfireCard::Reply DesfireCard::getFileIds(const std::vector<uint8_t> &data) {
    if (!data.empty()) return {kLengthError, {}};
    if (!m_application) return {kApplicationNotFound, {}}; // the card level holds no files
    std::vector<uint8_t> ids;
    for (const File &f : layout().files(*m_application)) ids.push_back(f.number);
    std::sort(ids.begin(), ids.end());
    return {kOk, ids};
}

DesfireCard::Reply DesfireCard::getFileSettings(const std::vector<uint8_t> &data) {
    if (data.size() != 1) return {kLengthError, {}};
    uint8_t status = kOk;
    std::optional<File> f = namedFile(data[0], status);
    if (!f) return {status, {}};
    std::vector<uint8_t> settings{f->type, f->communication, static_cast<uint8_t>(f->accessRights),
                                  static_cast<uint8_t>(f->accessRights >> 8)};
    appendLittle24(settings, f->size);
    return {kOk, settings};
}

DesfireCard::Reply DesfireCard::getKeySettings(const std::vector<uint8_t> &data) {
    if (!data.empty()) return {kLengthError, {}};
    if (!m_application) return {kOk, {layout().piccKeySettings(), kPiccMaxKeys}};
    std::optional<Application> a = layout().applicationAt(*m_application);
    if (!a) return {kApplicationNotFound, {}};
    return {kOk, {a->keySettings, a->keys}};
}

DesfireCard::Reply DesfireCard::getFreeMemory(const std::vector<uint8_t> &data) {
    if (!data.empty()) return {kLengthError, {}};
    std::vector<uint8_t> free;
    appendLittle24(free, layout().freeMemory());
    return {kOk, free};
}

DesfireCard::Reply DesfireCard::readData(const std::vector<uint8_t> &data) {
    if (data.size() != 7) return {kLengthError, {}};
    uint8_t status = kOk;
    std::optional<File> f = namedFile(data[0], status);
    if (!f) return {status, {}};
    if (!grants(f->readKey()) && !grants(f->readWriteKey())) return {refusal(f->readKey(), f->readWriteKey()), {}};
    uint32_t offset = little24(&data[1]), length = little24(&data[4]);
    if (offset >= f->size || (length != 0 && length > f->size - offset)) return {kBoundaryError, {}};
    if (length == 0) length = f->size - offset; // to the end of the file
    const uint8_t *from = layout().data(*f) + offset;
    return inFrames(std::vector<uint8_t>(from, from + length));
}

DesfireCard::Reply DesfireCard::writeData(const std::vector<uint8_t> &data) {
    if (data.size() < 7) return {kLengthError, {}};
    uint8_t status = kOk;
    std::optional<File> f = namedFile(data[0], status);
    if (!f) return {status, {}};
    if (!grants(f->writeKey()) && !grants(f->readWriteKey()))
        return {refusal(f->writeKey(), f->readWriteKey()), {}};
    uint32_t offset = little24(&data[1]), length = little24(&data[4]);
    if (length == 0) return {kLengthError, {}};
    if (offset >= f->size || length > f->size - offset) return {kBoundaryError, {}};
    m_write = PendingWrite{*f, offset, length, {}};
    return continueWrite(std::vector<uint8_t>(data.begin() + 7, data.end()));
}

DesfireCard::Reply DesfireCard::continueWrite(const std::vector<uint8_t> &data) {
    PendingWrite &write = *m_write;
    write.data.insert(write.data.end(), data.begin(), data.end());
    if (write.data.size() < write.length) return {kAdditionalFrame, {}};
    PendingWrite done = std::move(write);
    m_write.reset();
    if (done.data.size() > done.length) return {kLengthError, {}};
    std::copy(done.data.begin(), done.data.end(), layout().data(done.file) + done.offset);
    return {kOk, {}};
}

DesfireCard::Reply DesfireCard::createApplication(const std::vector<uint8_t> &data) {
    if (data.size() != 5) return {kLengthError, {}};
    if (m_application) return {kPermissionDenied, {}}; // applications are made at the card level
    if (!freeCreateDelete()) return {kAuthenticationError, {}};
    return {layout().addApplication(little24(data.data()), data[3], data[4]), {}};
}

DesfireCard::Reply DesfireCard::createStdDataFile(const std::vector<uint8_t> &data) {
    if (data.size() != 7) return {kLengthError, {}};
    if (!m_application) return {kPermissionDenied, {}}; // files belong to an application
    if (!freeCreateDelete()) return {kAuthenticationError, {}};
    if (data[1] != kPlain) return {kParameterError, {}}; // the card keeps plain files only
    return {layout().addStandardFile(*m_application, data[0], data[1], static_cast<uint16_t>(data[2] | data[3] << 8),
                                     little24(&data[4])),
            {}};
}

DesfireCard::Reply DesfireCard::deleteApplication(const std::vector<uint8_t> &data) {
    if (data.size() != 3) return {kLengthError, {}};
    std::optional<Application> a = layout().application(little24(data.data()));
    if (!a) return {kApplicationNotFound, {}};
    // The card level's settings, or the application's own when it is selected.
    bool allowed = (layout().piccKeySettings() & kFreeCreateDelete) ||
                   (m_application == a->entry && (a->keySettings & kFreeCreateDelete));
    if (!allowed) return {kAuthenticationError, {}};
    layout().deleteApplication(a->entry);
    if (m_application == a->entry) m_application.reset();
    return {kOk, {}};
}

DesfireCard::Reply DesfireCard::deleteFile(const std::vector<uint8_t> &data) {
    if (data.size() != 1) return {kLengthError, {}};
    uint8_t status = kOk;
    std::optional<File> f = namedFile(data[0], status);
    if (!f) return {status, {}};
    if (!freeCreateDelete()) return {kAuthenticationError, {}};
    layout().deleteFile(*f);
    return {kOk, {}};
}

std::optional<File> DesfireCard::namedFile(uint8_t number, uint8_t &status) {
    if (number > 31) {
        status = kParameterError;
        return std::nullopt;
    }
    std::optional<File> f = m_application ? layout().file(*m_application, number) : std::nullopt;
    if (!f) status = kFileNotFound;
    return f;
}

bool DesfireCard::freeCreateDelete() {
    if (!m_application) return layout().piccKeySettings() & kFreeCreateDelete;
    std::optional<Application> a = layout().applicationAt(*m_application);
    return a && (a->keySettings & kFreeCreateDelete);
}

DesfireCard::Reply DesfireCard::inFrames(std::vector<uint8_t> data) {
    m_frames.clear();
    std::vector<Reply> frames;
    size_t at = 0;
    do {
        size_t take = std::min(kFrameData, data.size() - at);
        frames.push_back({kAdditionalFrame, {data.begin() + static_cast<std::ptrdiff_t>(at),
                                             data.begin() + static_cast<std::ptrdiff_t>(at + take)}});
        at += take;
    } while (at < data.size());
    frames.back().status = kOk;
    m_frames.assign(frames.begin() + 1, frames.end());
    return frames.front();
}

} // namespace vorlix
