// Control ids and captions of template 150, the AT24Cxx memory card panel:
// the Read and Write buttons, the paged hex view and its page scroll bar.
#pragma once

#include <iterator>

namespace ids::at24 {

inline constexpr int kTemplate = 150;

inline constexpr int kReadCard = 1148;
inline constexpr int kWriteCard = 1149;
inline constexpr int kHexView = 1153;
inline constexpr int kPageBar = 1155;

enum CaptionSlot : int { kCapReadCard, kCapWriteCard, kCaptionCount };

inline constexpr const char *kCaptions[] = {
    "读卡", "写卡",
    "Read Card", "Write Card",
};
static_assert(std::size(kCaptions) == 2 * kCaptionCount);

// The control each caption slot names.
inline constexpr int kCaptionIds[kCaptionCount] = {kReadCard, kWriteCard};

} // namespace ids::at24
