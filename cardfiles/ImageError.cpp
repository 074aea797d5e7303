#include "cardfiles/ImageError.h"

namespace cardfiles {

namespace {

std::string n(size_t value) { return std::to_string(value); }

std::string atLine(const ImageError &e) { return "line " + n(e.line) + ": "; }

} // namespace

std::string englishText(const ImageError &e) {
    switch (e.problem) {
    case ImageProblem::None: return "no error";
    case ImageProblem::TooLarge: return "the file holds " + n(e.found) + " bytes; an image holds at most " + n(e.expected);
    case ImageProblem::Empty: return "the file is empty";
    case ImageProblem::RawSize:
        return "a raw image of " + e.detail + " holds " + e.subject + " bytes; this one holds " + n(e.found);
    case ImageProblem::NoKind: return "a raw image does not say which card it is: name the card type";
    case ImageProblem::WrongKind: return "the file holds an image of " + e.detail + ", not of " + e.subject;
    case ImageProblem::NotText: return "offset " + n(e.offset) + ": a byte that is no text, in a text image";
    case ImageProblem::LineLength:
        return atLine(e) + n(e.expected) + " hex digits expected, the line has " + n(e.found) + " characters";
    case ImageProblem::LineDigits:
        return atLine(e) + "column " + n(e.column) + " is no hex digit" + (e.detail.empty() ? "" : " (" + e.detail + ")");
    case ImageProblem::LineCount: return "the file has " + n(e.found) + " blocks; " + e.subject + " expected";
    case ImageProblem::SectorHeader: return atLine(e) + "\"+Sector: N\" expected";
    case ImageProblem::SectorNumber:
        return atLine(e) + "sector " + n(e.found) + " is beyond the card's sectors 0.." + n(e.expected - 1);
    case ImageProblem::SectorRepeated: return atLine(e) + "sector " + n(e.found) + " stands in the file twice";
    case ImageProblem::SectorBlocks:
        return atLine(e) + "sector " + n(e.found) + " has " + n(e.expected) + " blocks, the file gives another number";
    case ImageProblem::BlockOutsideSector: return atLine(e) + "a block before the first \"+Sector: N\" line";
    case ImageProblem::JsonSyntax: return "offset " + n(e.offset) + ": no valid JSON (" + e.detail + ")";
    case ImageProblem::JsonMember: return "the member \"" + e.subject + "\" is missing";
    case ImageProblem::JsonType: return "the member \"" + e.subject + "\" must be " + e.detail;
    case ImageProblem::JsonFileType: return "the FileType \"" + e.detail + "\" is no card image this program reads";
    case ImageProblem::JsonTwice: return "the member \"" + e.subject + "\" is named twice in one object";
    case ImageProblem::JsonDepth: return "objects and lists nest deeper than " + n(e.expected) + " levels";
    case ImageProblem::FormatKind: return "a " + e.subject + " file holds no " + e.detail + " image";
    case ImageProblem::BlockNumber:
        return "block \"" + e.subject + "\" is no block of the card (0.." + n(e.expected - 1) + " expected)";
    case ImageProblem::BlockValue:
        return "block " + n(e.block) + ": " + n(e.expected) + " hex digits expected, found \"" + e.detail + "\"";
    case ImageProblem::Geometry: return "the image's " + e.subject + " does not fit its blocks" +
                                        (e.detail.empty() ? "" : " (" + e.detail + ")");
    case ImageProblem::KeyFileLine:
        return atLine(e) + "a key of 12 hex digits expected" + (e.detail.empty() ? "" : ", found \"" + e.detail + "\"");
    case ImageProblem::KeyListSize:
        return "a key list holds 12 bytes a sector for 5, 16, 32 or 40 sectors; this one holds " + n(e.found) + " bytes";
    case ImageProblem::CardSize:
        return "the image holds " + n(e.found) + " bytes; this card's memory holds " + n(e.expected);
    }
    return "unknown error";
}

} // namespace cardfiles
