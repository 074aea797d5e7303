// The statuses the reader driver defines, in words that tell the operator
// what happened and what to do about it.
#pragma once

#include <QString>

#include <cstdint>

// The words for a status in the language; empty for 0 and for a status the
// driver does not define.
QString StatusWords(int status, uint32_t language);
// The status in lowercase hexadecimal (its 32-bit pattern), followed by its
// words in brackets when it has any: "4 (no card: put a card on the reader)".
QString StatusWithWords(int status, uint32_t language);
