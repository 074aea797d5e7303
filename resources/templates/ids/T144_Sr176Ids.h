// Control ids and captions of template 144, the SR176 panel: the chip ID,
// one field per 2-byte block, the block list, the lock register and the
// four buttons.
#pragma once

#include <iterator>

namespace ids::sr176 {

inline constexpr int kTemplate = 144;

inline constexpr int kChipId = 1115;
inline constexpr int kBlock0 = 1099; // blocks 1..15 follow one id apart
inline constexpr int kBlock15 = 1114;
inline constexpr int kBlockList = 1117;
inline constexpr int kLockReg = 1059;
inline constexpr int kRequest = 1116;
inline constexpr int kRead = 1118;
inline constexpr int kWrite = 1119;
inline constexpr int kLock = 1066;
inline constexpr int kFrame = 1065;

constexpr int BlockField(int block) { return kBlock0 + block; }
static_assert(BlockField(15) == kBlock15);

enum CaptionSlot : int { kCapRequest, kCapRead, kCapWrite, kCapLock, kCaptionCount };

inline constexpr const char *kCaptions[] = {
    "寻卡", "读卡",      "写卡",        "块锁定",
    "Req",  "Read Card", "Write Block", "Lock",
};
static_assert(std::size(kCaptions) == 2 * kCaptionCount);

// The control each caption slot names.
inline constexpr int kCaptionIds[kCaptionCount] = {kRequest, kRead, kWrite, kLock};

} // namespace ids::sr176
