#include "driver/src/air/VicinityFunctions.h"

#include <algorithm>

namespace vorlix {

VicinityFunctions::VicinityFunctions(VirtualReader &reader) : m_reader(reader) {}

Status VicinityFunctions::inventory(int icdev, uint8_t *records, uint8_t *length) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    if (!records || !length) return Status::BadArgument;
    m_reader.noticeBenchChanges(); // a label laid on the reader meanwhile answers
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

} // namespace vorlix
