#include "driver/src/air/VicinityFunctions.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr uint8_t kAnswerError = 0x01;           // the error flag of an answer
constexpr size_t kBlockSizeInInformation = 12;   // in the system information, after the flags byte
constexpr uint8_t kSrfFlags = VicinityLabel::kFlagHighRate;

} // namespace

VicinityFunctions::VicinityFunctions(FrontEndReach &reader) : m_reader(reader) {}

Status VicinityFunctions::inventory(int icdev, uint8_t *records, uint8_t *length) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    if (!records || !length) return Status::BadArgument;
    VicinityField *front = m_reader.vicinityField();
    if (!front) return Status::NoCard; // no label hears another protocol
    std::vector<VicinityField::Found> found;
    if (Status s = front->inventory(found, 255 / kRecordSize); s != Status::Ok) return s;
    uint8_t *out = records;
    for (const VicinityField::Found &label : found) {
        *out++ = label.dsfid;
        out = std::copy(label.uid.begin(), label.uid.end(), out);
    }
    *length = static_cast<uint8_t>(out - records);
    return Status::Ok;
}

Status VicinityFunctions::addressed(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t command,
                                    const Bytes &params, bool changes, Bytes &answer) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    if (!uid8) return Status::BadArgument;
    VicinityField *front = m_reader.vicinityField();
    if (!front) return Status::NoCard;
    uint8_t requestFlags = static_cast<uint8_t>(VicinityLabel::kFlagAddress | (flags & kHighRate));
    if (changes && (flags & kWriteOption)) requestFlags |= VicinityLabel::kFlagOption;
    Bytes request{requestFlags, command};
    request.insert(request.end(), uid8, uid8 + VicinityLabel::kUidSize);
    request.insert(request.end(), params.begin(), params.end());
    Reception reception = front->exchange(Frame::standard(request));
    if (!reception.frame || reception.frame->bytes.empty()) return Status::NoCard;
    if (reception.collisionBit) return Status::Collision;
    const Bytes &bytes = reception.frame->bytes;
    if (bytes[0] & kAnswerError) return Status::Refused;
    answer.assign(bytes.begin() + 1, bytes.end());
    return Status::Ok;
}

Status VicinityFunctions::command(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t code, const Bytes &params,
                                  bool changes) {
    Bytes answer;
    return addressed(icdev, flags, uid8, code, params, changes, answer);
}

Status VicinityFunctions::copyOut(const Bytes &answer, uint8_t *data, uint8_t *length) {
    if (answer.size() > 255) return Status::BadArgument; // more than a length byte counts
    std::copy(answer.begin(), answer.end(), data);
    *length = static_cast<uint8_t>(answer.size());
    return Status::Ok;
}

Status VicinityFunctions::read(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t block, uint8_t count,
                               uint8_t *data, uint8_t *length) {
    if (!data || !length || count == 0) return Status::BadArgument;
    Bytes answer;
    Status s = count == 1 ? addressed(icdev, flags, uid8, VicinityLabel::kReadSingle, {block}, false, answer)
                          : addressed(icdev, flags, uid8, VicinityLabel::kReadMultiple,
                                      {block, static_cast<uint8_t>(count - 1)}, false, answer);
    return s == Status::Ok ? copyOut(answer, data, length) : s;
}

Status VicinityFunctions::write(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t block, const uint8_t *data) {
    if (!data) return Status::BadArgument;
    Bytes information;
    if (Status s = addressed(icdev, flags, uid8, VicinityLabel::kSystemInformation, {}, false, information);
        s != Status::Ok)
        return s;
    if (information.size() <= kBlockSizeInInformation) return Status::Refused;
    size_t blockSize = size_t(information[kBlockSizeInInformation]) + 1;
    Bytes params{block};
    params.insert(params.end(), data, data + blockSize);
    return command(icdev, flags, uid8, VicinityLabel::kWriteSingle, params, true);
}

Status VicinityFunctions::lockBlock(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t block) {
    return command(icdev, flags, uid8, VicinityLabel::kLockBlock, {block}, true);
}

Status VicinityFunctions::writeAfi(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t afi) {
    return command(icdev, flags, uid8, VicinityLabel::kWriteAfi, {afi}, true);
}

Status VicinityFunctions::lockAfi(int icdev, uint8_t flags, const uint8_t *uid8) {
    return command(icdev, flags, uid8, VicinityLabel::kLockAfi, {}, true);
}

Status VicinityFunctions::writeDsfid(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t dsfid) {
    return command(icdev, flags, uid8, VicinityLabel::kWriteDsfid, {dsfid}, true);
}

Status VicinityFunctions::lockDsfid(int icdev, uint8_t flags, const uint8_t *uid8) {
    return command(icdev, flags, uid8, VicinityLabel::kLockDsfid, {}, true);
}

Status VicinityFunctions::systemInformation(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t *data,
                                            uint8_t *length) {
    if (!data || !length) return Status::BadArgument;
    Bytes answer;
    Status s = addressed(icdev, flags, uid8, VicinityLabel::kSystemInformation, {}, false, answer);
    return s == Status::Ok ? copyOut(answer, data, length) : s;
}

Status VicinityFunctions::blockSecurity(int icdev, uint8_t flags, const uint8_t *uid8, uint8_t block, uint8_t count,
                                        uint8_t *data, uint8_t *length) {
    if (!data || !length || count == 0) return Status::BadArgument;
    Bytes answer;
    Status s = addressed(icdev, flags, uid8, VicinityLabel::kBlockSecurity, {block, static_cast<uint8_t>(count - 1)},
                         false, answer);
    return s == Status::Ok ? copyOut(answer, data, length) : s;
}

Status VicinityFunctions::srfRead(int icdev, const uint8_t *uid8, uint8_t page, uint8_t *data, uint8_t *length) {
    return read(icdev, kSrfFlags, uid8, page, 1, data, length);
}

Status VicinityFunctions::srfWriteReread(int icdev, const uint8_t *uid8, uint8_t page, const uint8_t *data8,
                                         uint8_t *readback, uint8_t *length) {
    if (!data8 || !readback || !length || *length != kSrfPageSize) return Status::BadArgument;
    Bytes params{page};
    params.insert(params.end(), data8, data8 + kSrfPageSize);
    if (Status s = command(icdev, kSrfFlags, uid8, VicinityLabel::kWriteSingle, params, true); s != Status::Ok)
        return s;
    return read(icdev, kSrfFlags, uid8, page, 1, readback, length);
}

} // namespace vorlix
