// What a write that stopped or skipped part of its data tells the operator:
// exactly what reached the card and what did not, instead of a success or a
// bare failure that leaves the operator guessing.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// "Written: <written>; not written: <notWritten>" in the language; the
// written part is left out when nothing was written.
QString PartialWriteText(uint32_t language, const QString &written, const QString &notWritten);
// Block or page numbers in decimal, as given: "4, 5, 9".
QString NumberList(const std::vector<int> &numbers);
// A range of hex addresses "0008h-0009h", or one address "0008h", in the given digits.
QString HexRangeText(int first, int last, int digits);
