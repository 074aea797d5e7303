#include "ui/settings/SupportCards.h"

namespace {
// Box ranges, as indices from the first box: the ISO 14443-A family (SHC1102
// to Mifare_Pro(X)), ISO 14443-B (SR176 to SmartCard), ISO 15693 (I.CODE SLI
// to SRF55V10P), and the four 14443-A boxes of the 'L' readers.
struct Range {
    int first, count;
};
constexpr Range kTypeA{0, 6};
constexpr Range kTypeB{6, 4};
constexpr Range kIso15693{10, 4};
constexpr Range kMifareOnly{0, 4};

void Check(SupportCardFlags &flags, Range range) {
    for (int i = range.first; i < range.first + range.count; ++i) flags[i] = true;
}

char FamilyLetter(const QByteArray &modelText) {
    const int end = modelText.indexOf('\0');
    const int length = end < 0 ? modelText.size() : end;
    return length > 5 ? modelText[5] : '\0';
}
} // namespace

SupportCardFlags SupportedCards(const QByteArray &modelText) {
    SupportCardFlags flags{};
    switch (FamilyLetter(modelText)) {
    case 'A':
    case 'G':
        Check(flags, kTypeA);
        break;
    case 'B':
        Check(flags, kTypeB);
        break;
    case 'D':
        Check(flags, kIso15693);
        break;
    case 'E':
    case 'H':
        Check(flags, kTypeA);
        Check(flags, kTypeB);
        break;
    case 'F':
    case 'I':
    case 'i':
        Check(flags, kTypeA);
        Check(flags, kTypeB);
        Check(flags, kIso15693);
        break;
    case 'L':
        Check(flags, kMifareOnly);
        break;
    default:
        break;
    }
    return flags;
}
