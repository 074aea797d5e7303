// The access conditions of a Mifare Classic sector, as bytes 6..8 of its
// trailer hold them: three bits C1 C2 C3 for each of the four groups, each
// stored once plainly and once inverted. A sector whose inverted copies do
// not match is blocked for good.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace cardfacts {

enum class KeyType { A, B };

enum class BlockOperation { Read, Write, Increment, DecrementTransferRestore };

enum class TrailerPart { KeyA, AccessBits, KeyB };

// Who a condition lets do an operation, as the datasheet's tables say it.
enum class Who : uint8_t { Never = 0, KeyA = 1, KeyB = 2, Both = 3 };

// What a condition of a data block's group allows.
struct DataBlockRights {
    Who read, write, increment, decrementTransferRestore;
    friend bool operator==(const DataBlockRights &, const DataBlockRights &) = default;
};

// What the trailer's condition allows on its three parts.
struct TrailerRights {
    Who keyARead, keyAWrite, accessBitsRead, accessBitsWrite, keyBRead, keyBWrite;
    friend bool operator==(const TrailerRights &, const TrailerRights &) = default;
};

// The rights of condition C1 C2 C3 (a 3-bit number, C1 the high bit), as the
// tables list them; where the trailer lets key B be read, a session with key
// B is refused all the same (AccessConditions::usable).
DataBlockRights dataBlockRights(uint8_t condition);
TrailerRights trailerRights(uint8_t condition);
// The condition that gives exactly these rights; nothing when no condition does.
std::optional<uint8_t> dataBlockCondition(const DataBlockRights &rights);
std::optional<uint8_t> trailerCondition(const TrailerRights &rights);

class AccessConditions {
public:
    // Each condition is C1 C2 C3 as a 3-bit number (C1 the high bit); the
    // trailer's is condition 3.
    explicit AccessConditions(std::array<uint8_t, 4> conditions);

    // Nothing when an inverted copy does not match.
    static std::optional<AccessConditions> decode(const uint8_t bytes3[3]);
    // The conditions that give the three data groups and the trailer these
    // rights; nothing when one of them is no row of the tables.
    static std::optional<AccessConditions> fromRights(const std::array<DataBlockRights, 3> &data,
                                                      const TrailerRights &trailer);
    // The three access bytes, each bit stored plainly and inverted.
    std::array<uint8_t, 3> encode() const;

    uint8_t condition(int group) const { return m_conditions[group]; }
    // Where the trailer lets key B be read, key B is no key: a session
    // opened with it is refused every access.
    bool keyBReadable() const;
    bool usable(KeyType key) const;
    // A data block of group 0..2.
    bool allows(KeyType key, BlockOperation operation, int group) const;
    bool allowsRead(KeyType key, TrailerPart part) const;
    bool allowsWrite(KeyType key, TrailerPart part) const;

private:
    std::array<uint8_t, 4> m_conditions;
};

} // namespace cardfacts
