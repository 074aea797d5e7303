/*
 * Splits card answers: a type A answer into serial and remainder, and the PUPI out of an ATQB.
 */
#include "ui/panels/iso14443a/CpuCardAnswers.h"

namespace cpu_card {
namespace {
constexpr int kPupiOffset = 1;
constexpr int kPupiLength = 4;
} // namespace

TypeAAnswer SplitTypeAAnswer(const QByteArray &answer, int serialLength) {
    if (answer.size() <= serialLength) return {answer, {}};
    return {answer.left(serialLength), answer.mid(serialLength)};
}

QByteArray PupiOf(const QByteArray &atqb) {
    // An ATQB shorter than five bytes yields an empty PUPI.
    if (atqb.size() < kPupiOffset + kPupiLength) return {};
    return atqb.mid(kPupiOffset, kPupiLength);
}

} // namespace cpu_card
