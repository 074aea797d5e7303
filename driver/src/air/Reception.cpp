#include "driver/src/air/Reception.h"

#include <algorithm>

namespace vorlix {

Reception merge(const std::vector<Frame> &answers) {
    Reception r;
    if (answers.empty()) return r;
    const Frame &first = answers.front();
    Frame merged = first;
    for (const Frame &answer : answers) {
        unsigned common = std::min(first.bits, answer.bits);
        unsigned differs = common;
        for (unsigned i = 0; i < common && differs == common; ++i)
            if (first.bit(i) != answer.bit(i)) differs = i;
        if (differs < common || first.bits != answer.bits)
            r.collisionBit = std::min(differs, r.collisionBit.value_or(differs));
        for (size_t i = 0; i < std::min(merged.bytes.size(), answer.bytes.size()); ++i)
            merged.bytes[i] |= answer.bytes[i];
    }
    r.frame = std::move(merged);
    return r;
}

} // namespace vorlix
