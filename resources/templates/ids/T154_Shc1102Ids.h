// Control ids and captions of template 154, the SHC1102 panel: the answer
// to request, the password, the block list, the three buttons and one field
// per 4-byte block.
#pragma once

#include <iterator>

namespace ids::shc1102 {

inline constexpr int kTemplate = 154;

inline constexpr int kAnswer = 1079;
inline constexpr int kPassword = 1056;
inline constexpr int kBlockLabel = 1134;
inline constexpr int kBlockList = 1078;
inline constexpr int kRequest = 1077;
inline constexpr int kReadCard = 1080;
inline constexpr int kWriteBlock = 1081;
inline constexpr int kBlock0 = 1082;
inline constexpr int kBlock1 = 1083;
inline constexpr int kBlock2 = 1185;
inline constexpr int kBlock15 = 1098;

inline constexpr int kBlocks = 16;
inline constexpr int kBlockSize = 4;

// Blocks 0, 1 and 2 have ids of their own; block b from 3 on sits at kBlock1 + b.
constexpr int BlockField(int block) {
    return block == 0 ? kBlock0 : block == 1 ? kBlock1 : block == 2 ? kBlock2 : kBlock1 + block;
}
static_assert(BlockField(1) == kBlock1 && BlockField(3) == 1086 && BlockField(15) == kBlock15);

enum CaptionSlot : int { kCapRequest, kCapReadCard, kCapWriteBlock, kCaptionCount };

inline constexpr const char *kCaptions[] = {
    "寻卡", "读卡", "写卡",
    "Request", "Read Card", "Write Block",
};
static_assert(std::size(kCaptions) == 2 * kCaptionCount);

inline constexpr int kCaptionIds[kCaptionCount] = {kRequest, kReadCard, kWriteBlock};

} // namespace ids::shc1102
