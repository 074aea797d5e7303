#include "cardfacts/ClassicAccess.h"

namespace cardfacts {

namespace {

using enum Who;
constexpr Who A = KeyA, B = KeyB, AB = Both;

// Data blocks, indexed by C1 C2 C3: read, write, increment,
// decrement/transfer/restore.
constexpr DataBlockRights kDataBlock[8] = {
    {AB, AB, AB, AB},          // 000 transport configuration
    {AB, Never, Never, AB},    // 001 value block, decrement only
    {AB, Never, Never, Never}, // 010 read only
    {B, B, Never, Never},      // 011
    {AB, B, Never, Never},     // 100
    {B, Never, Never, Never},  // 101
    {AB, B, B, AB},            // 110 value block
    {Never, Never, Never, Never},
};

// The trailer, indexed by C1 C2 C3: read and write of key A, of the access
// bits and of key B. Key A is never readable.
constexpr TrailerRights kTrailer[8] = {
    {Never, A, A, Never, A, A},             // 000
    {Never, A, A, A, A, A},                 // 001 transport configuration
    {Never, Never, A, Never, A, Never},     // 010
    {Never, B, AB, B, Never, B},            // 011
    {Never, B, AB, Never, Never, B},        // 100
    {Never, Never, AB, B, Never, Never},    // 101
    {Never, Never, AB, Never, Never, Never}, // 110
    {Never, Never, AB, Never, Never, Never}, // 111
};

Who trailerRead(const TrailerRights &r, TrailerPart part) {
    return part == TrailerPart::KeyA ? r.keyARead : part == TrailerPart::AccessBits ? r.accessBitsRead : r.keyBRead;
}

Who trailerWrite(const TrailerRights &r, TrailerPart part) {
    return part == TrailerPart::KeyA ? r.keyAWrite : part == TrailerPart::AccessBits ? r.accessBitsWrite : r.keyBWrite;
}

Who dataRight(const DataBlockRights &r, BlockOperation operation) {
    switch (operation) {
    case BlockOperation::Read: return r.read;
    case BlockOperation::Write: return r.write;
    case BlockOperation::Increment: return r.increment;
    case BlockOperation::DecrementTransferRestore: break;
    }
    return r.decrementTransferRestore;
}

bool permits(Who who, KeyType key) {
    return static_cast<uint8_t>(who) & static_cast<uint8_t>(key == KeyType::A ? KeyA : KeyB);
}

uint8_t bitOf(uint8_t nibble, int group) { return (nibble >> group) & 1; }

} // namespace

DataBlockRights dataBlockRights(uint8_t condition) { return kDataBlock[condition & 7]; }

TrailerRights trailerRights(uint8_t condition) { return kTrailer[condition & 7]; }

std::optional<uint8_t> dataBlockCondition(const DataBlockRights &rights) {
    for (uint8_t c = 0; c < 8; ++c)
        if (kDataBlock[c] == rights) return c;
    return std::nullopt;
}

// Conditions 110 and 111 give the trailer the same rights; 110 is the one
// the datasheet's table lists first for them.
std::optional<uint8_t> trailerCondition(const TrailerRights &rights) {
    for (uint8_t c = 0; c < 8; ++c)
        if (kTrailer[c] == rights) return c;
    return std::nullopt;
}

std::optional<AccessConditions> AccessConditions::fromRights(const std::array<DataBlockRights, 3> &data,
                                                             const TrailerRights &trailer) {
    std::array<uint8_t, 4> conditions{};
    for (int g = 0; g < 3; ++g) {
        std::optional<uint8_t> c = dataBlockCondition(data[g]);
        if (!c) return std::nullopt;
        conditions[g] = *c;
    }
    std::optional<uint8_t> t = trailerCondition(trailer);
    if (!t) return std::nullopt;
    conditions[3] = *t;
    return AccessConditions(conditions);
}

AccessConditions::AccessConditions(std::array<uint8_t, 4> conditions) : m_conditions(conditions) {}

std::optional<AccessConditions> AccessConditions::decode(const uint8_t bytes3[3]) {
    uint8_t c1 = bytes3[1] >> 4, c2 = bytes3[2] & 0x0F, c3 = bytes3[2] >> 4;
    uint8_t notC1 = bytes3[0] & 0x0F, notC2 = bytes3[0] >> 4, notC3 = bytes3[1] & 0x0F;
    if ((c1 ^ notC1) != 0x0F || (c2 ^ notC2) != 0x0F || (c3 ^ notC3) != 0x0F) return std::nullopt;
    std::array<uint8_t, 4> conditions{};
    for (int g = 0; g < 4; ++g)
        conditions[g] = static_cast<uint8_t>(bitOf(c1, g) << 2 | bitOf(c2, g) << 1 | bitOf(c3, g));
    return AccessConditions(conditions);
}

std::array<uint8_t, 3> AccessConditions::encode() const {
    uint8_t c1 = 0, c2 = 0, c3 = 0;
    for (int g = 0; g < 4; ++g) {
        c1 |= static_cast<uint8_t>(((m_conditions[g] >> 2) & 1) << g);
        c2 |= static_cast<uint8_t>(((m_conditions[g] >> 1) & 1) << g);
        c3 |= static_cast<uint8_t>((m_conditions[g] & 1) << g);
    }
    return {static_cast<uint8_t>((~c2 & 0x0F) << 4 | (~c1 & 0x0F)), static_cast<uint8_t>(c1 << 4 | (~c3 & 0x0F)),
            static_cast<uint8_t>(c3 << 4 | c2)};
}

bool AccessConditions::keyBReadable() const { return permits(kTrailer[m_conditions[3]].keyBRead, KeyType::A); }

bool AccessConditions::usable(KeyType key) const { return key == KeyType::A || !keyBReadable(); }

bool AccessConditions::allows(KeyType key, BlockOperation operation, int group) const {
    if (!usable(key)) return false;
    return permits(dataRight(kDataBlock[m_conditions[group]], operation), key);
}

bool AccessConditions::allowsRead(KeyType key, TrailerPart part) const {
    if (!usable(key)) return false;
    return permits(trailerRead(kTrailer[m_conditions[3]], part), key);
}

bool AccessConditions::allowsWrite(KeyType key, TrailerPart part) const {
    if (!usable(key)) return false;
    return permits(trailerWrite(kTrailer[m_conditions[3]], part), key);
}

} // namespace cardfacts
