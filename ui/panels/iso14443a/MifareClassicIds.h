// Control ids and captions the Mifare Classic 1K (template 104) and 4K
// (template 157) panels share: the serial line, the purse group, and the
// layout of a sector window. The template, the panel and the tests all name
// the controls from here.
#pragma once

#include <vector>

namespace ids::mifare_classic {

inline constexpr int kSerial = 1049;
inline constexpr int kRequest = 1010;
inline constexpr int kPurseGroup = 1110;
inline constexpr int kPurseSectorLabel = 1097;
inline constexpr int kPurseSector = 1050;
inline constexpr int kPurseBlockLabel = 1109;
inline constexpr int kPurseBlock = 1058;
inline constexpr int kPurseKeyA = 1051;
inline constexpr int kPurseKeyB = 1052;
inline constexpr int kPurseKeyLabel = 1098;
inline constexpr int kPurseKey = 1053;
inline constexpr int kValueDecLabel = 1108;
inline constexpr int kValueDec = 1054;
inline constexpr int kValueHex = 1055;
inline constexpr int kInitialize = 1056;
inline constexpr int kIncrement = 1057;
inline constexpr int kDecrement = 1059;
inline constexpr int kBalance = 1060;
// Beside the serial line: a key file into the key choices, and the key search.
inline constexpr int kLoadKeys = 1320;
inline constexpr int kFindKeys = 1321;

// The controls of one sector window: a group with the sector and block
// lists, the key, one row per data block, the trailer row split into key A,
// access bits and key B, the Read and Write buttons, and the button that
// shows the access bits in words and builds them from choices.
struct SectorWindowIds {
    int group, sectorLabel, sectorList, blockLabel, blockList;
    int radioKeyA, radioKeyB, keyLabel, key;
    std::vector<int> dataRows; // one per data block
    int trailerKeyA, trailerAccessBits, trailerKeyB;
    int read, write;
    int access;
};


} // namespace ids::mifare_classic
