// The access conditions of a Mifare Classic sector in the operator's words,
// in either language: who may do what to each group of data blocks and to
// the trailer's parts, for each of the eight conditions C1 C2 C3.
#pragma once

#include "cardfacts/ClassicAccess.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace classic_words {

// "key A", "key B", "key A or B", "never".
QString WhoWords(cardfacts::Who who, uint32_t language);
// "read: key A or B, write: never, ..." for a group of data blocks.
QString DataConditionWords(uint8_t condition, uint32_t language);
// "key A: read never, write key A; access bits: ...; key B: ..." for the trailer.
QString TrailerConditionWords(uint8_t condition, uint32_t language);
// The condition's bits C1 C2 C3 before its words, as a choice shows them.
QString DataConditionChoice(uint8_t condition, uint32_t language);
QString TrailerConditionChoice(uint8_t condition, uint32_t language);

// The blocks of a group, numbered in the sector: "block 1", "blocks 5-9",
// "trailer (block 15)". Groups 0..2 are data blocks, 3 the trailer.
QString GroupName(int blocksInSector, int group, uint32_t language);

// A line for each group and one for the trailer; for bits whose inverted
// copies do not match, one line saying so. A note follows where key B can be
// read, and so a session opened with it is refused every access.
QStringList SectorAccessWords(int blocksInSector, const std::array<uint8_t, 3> &accessBytes, uint32_t language);

// What the card does with bits whose inverted copies do not match.
QString InconsistentWords(uint32_t language);
// Where the trailer lets key B be read, a session opened with key B is refused every access.
QString KeyBReadableWords(uint32_t language);

} // namespace classic_words
