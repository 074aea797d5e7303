// What the CPU card panel cuts out of the activation answers: the serial
// number (CSN) ahead of the rest of a type A answer, and the pseudo-unique
// identifier (PUPI) of a type B answer to request.
#pragma once

#include <QByteArray>

namespace cpu_card {

// Serial lengths of the type A activations: the Mifare Pro(X) answer starts
// with a single-size serial, the DESFire answer with a double-size one.
inline constexpr int kProSerialLength = 4;
inline constexpr int kDesfireSerialLength = 7;
// An ISO 14443-B answer to request: 0x50, the PUPI, then application and protocol data.
inline constexpr int kAtqbLength = 12;

struct TypeAAnswer {
    QByteArray csn;
    QByteArray resetInfo;
};

// The first serialLength bytes are the CSN and the rest the reset
// information; an answer no longer than the serial is all CSN.
TypeAAnswer SplitTypeAAnswer(const QByteArray &answer, int serialLength);

// The answer of a type A reset is the card's UID (4, 7 or 10 bytes) and then
// its ATS, whose first byte TL counts the ATS itself: the UID is as long as
// the answer says, whatever card type was chosen. The expected serial
// length is used when the answer allows it or when no ATS can be found.
TypeAAnswer SplitTypeAAnswerAtAts(const QByteArray &answer, int expectedSerialLength);

// Bytes 1..4 of an answer to request (empty when it is too short to hold them).
QByteArray PupiOf(const QByteArray &atqb);

} // namespace cpu_card
