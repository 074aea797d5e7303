// Conversions between bytes and hexadecimal text: two uppercase digits per
// byte, high nibble first, no separators.
#pragma once

#include <QByteArray>
#include <QString>

// Two characters: the high-nibble digit, then the low one.
QString HexPair(unsigned char byte);
// '0'-'9' -> 0-9, 'A'-'F'/'a'-'f' -> 10-15; any other character gives its own code.
int HexNibble(QChar c);
// count 2: 16*nibble(first) + nibble(second); count 1: nibble; else 0. Kept to 8 bits.
unsigned char HexByte(const QChar *chars, int count);
QString BytesToHex(const unsigned char *bytes, int length);
QString BytesToHex(const QByteArray &bytes);
// One byte per complete pair; an odd last character gives one more byte ("ABC" -> AB 0C).
QByteArray HexToBytes(const QString &text);
