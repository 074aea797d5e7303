#include "ui/panels/iso14443_4/CpuCardAnswers.h"

namespace cpu_card {
namespace {
constexpr int kPupiOffset = 1;
constexpr int kPupiLength = 4;
} // namespace

TypeAAnswer SplitTypeAAnswer(const QByteArray &answer, int serialLength) {
    if (answer.size() <= serialLength) return {answer, {}};
    return {answer.left(serialLength), answer.mid(serialLength)};
}

namespace {
// True when the bytes after a UID of this length are one whole ATS.
bool AtsFollows(const QByteArray &answer, int uidLength) {
    return answer.size() > uidLength && static_cast<unsigned char>(answer[uidLength]) == answer.size() - uidLength;
}
} // namespace

TypeAAnswer SplitTypeAAnswerAtAts(const QByteArray &answer, int expectedSerialLength) {
    if (AtsFollows(answer, expectedSerialLength)) return SplitTypeAAnswer(answer, expectedSerialLength);
    for (int uidLength : {4, 7, 10})
        if (AtsFollows(answer, uidLength)) return SplitTypeAAnswer(answer, uidLength);
    return SplitTypeAAnswer(answer, expectedSerialLength);
}

QByteArray PupiOf(const QByteArray &atqb) {
    if (atqb.size() < kPupiOffset + kPupiLength) return {};
    return atqb.mid(kPupiOffset, kPupiLength);
}

} // namespace cpu_card
