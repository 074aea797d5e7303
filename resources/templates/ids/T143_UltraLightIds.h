// Control ids and captions of template 143, the Mifare UltraLight panel:
// the serial line, one field per page (page 2 in two halves), the page list
// and the Read and Write buttons.
#pragma once

#include <iterator>

namespace ids::ultralight {

inline constexpr int kTemplate = 143;

inline constexpr int kSerialLabel = 1133;
inline constexpr int kSerial = 1079;
inline constexpr int kRequestAll = 1077;
inline constexpr int kRequestIdle = 1066;
inline constexpr int kHalt = 1063;
inline constexpr int kPage0 = 1082;
inline constexpr int kPage1 = 1083;
inline constexpr int kPage2Low = 1084;  // page 2, bytes 0..1
inline constexpr int kPage2High = 1085; // page 2, bytes 2..3 (the lock bytes)
inline constexpr int kPage3 = 1086;     // one-time programmable
inline constexpr int kPage4 = 1087;     // pages 4..15 follow one id apart
inline constexpr int kPage15 = 1098;
inline constexpr int kPageLabel = 1134;
inline constexpr int kPageList = 1078;
inline constexpr int kReadCard = 1080;
inline constexpr int kWritePage = 1081;

// The field of a whole page (page 2 has two, see kPage2Low and kPage2High).
constexpr int PageField(int page) { return page == 0 ? kPage0 : page == 1 ? kPage1 : kPage3 + page - 3; }
static_assert(PageField(4) == kPage4 && PageField(15) == kPage15);

enum CaptionSlot : int {
    kCapSerial, kCapPage, kCapRequestAll, kCapReadCard, kCapWritePage, kCapRequestIdle, kCapHalt,
    kCaptionCount
};

inline constexpr const char *kCaptions[] = {
    "SN0.......SN6", "页地址", "寻卡.ALL", "读卡", "写卡", "寻卡.IDL", "休眠",
    "SN0.......SN6", "Page", "ReqALL", "Read Card", "Write Page", "ReqIDL", "Halt",
};
static_assert(std::size(kCaptions) == 2 * kCaptionCount);

// The control each caption slot names.
inline constexpr int kCaptionIds[kCaptionCount] = {kSerialLabel, kPageLabel, kRequestAll, kReadCard,
                                                   kWritePage,   kRequestIdle, kHalt};

} // namespace ids::ultralight
