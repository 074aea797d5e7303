// Why a file is no image the program takes: a code with the numbers and
// names that say where and what was expected, and its English words. The
// program renders the same error in its own language from the fields.
#pragma once

#include "cardfiles/CardImage.h"

#include <cstddef>
#include <string>

namespace cardfiles {

enum class ImageProblem {
    None,
    TooLarge,          // found bytes, expected = the limit
    Empty,
    RawSize,           // found bytes; subject lists the sizes expected
    NoKind,            // a raw image, and nothing says which card it is
    WrongKind,         // subject = the kind expected, detail = the kind found
    NotText,           // offset of a byte that text does not hold
    LineLength,        // line, expected characters, found
    LineDigits,        // line, column of the character that is no hex digit
    LineCount,         // found lines; subject lists the counts expected
    SectorHeader,      // line: "+Sector: N" expected
    SectorNumber,      // line, found = the sector, expected = the sectors the card has
    SectorRepeated,    // line, found = the sector
    SectorBlocks,      // line, found = the sector, expected = its blocks
    BlockOutsideSector,// line
    JsonSyntax,        // offset, detail = the parser's words
    JsonMember,        // subject = the member missing
    JsonType,          // subject = the member, detail = what it must be
    JsonFileType,      // detail = the FileType found
    JsonTwice,         // subject = the member named twice in one object
    JsonDepth,         // expected = the deepest nesting taken
    FormatKind,        // subject = the format, detail = the kind it cannot hold
    BlockNumber,       // subject = the key found, expected = the blocks the card has
    BlockValue,        // block, expected hex digits, detail = the text found
    Geometry,          // subject = what is inconsistent (block size, block count)
    KeyFileLine,       // line: 12 hex digits expected
    KeyListSize,       // found bytes: 12 bytes a sector expected
    CardSize,          // found bytes in the image, expected = the bytes the card's memory holds
};

struct ImageError {
    ImageError() = default;
    ImageError(ImageProblem p) : problem(p) {} // NOLINT: a problem alone is an error

    ImageProblem problem = ImageProblem::None;
    size_t line = 0;   // 1-based, text files
    size_t column = 0; // 1-based, text files
    size_t offset = 0; // 0-based byte offset, binary and JSON files
    size_t block = 0;
    size_t expected = 0;
    size_t found = 0;
    std::string subject;
    std::string detail;

    explicit operator bool() const { return problem != ImageProblem::None; }
};

// The error in English, one sentence, no final stop.
std::string englishText(const ImageError &error);

} // namespace cardfiles
