// Control ids of template 156, the SRF55V02P and SRF55V10P panel: four UID
// slots with their radios, the paged memory view and its scroll bar, a
// column of one-byte fields the panel keeps hidden, and the three buttons.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template156(); // T156_Srf55vp.cpp

namespace ids::srf55vp {

inline constexpr int kTemplate = 156;

inline constexpr int kUidRadios[4] = {1192, 1193, 1194, 1195};
inline constexpr int kUidSlots[4] = {1056, 1057, 1058, 1059};
inline constexpr int kMemoryView = 1196;
inline constexpr int kPageScroll = 1155;
inline constexpr int kByteColumn[16] = {1060, 1061, 1062, 1065, 1067, 1068, 1069, 1070,
                                        1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078};
inline constexpr int kInventory = 1066;
inline constexpr int kRead = 1063;
inline constexpr int kWrite = 1064;

// The captions: each control that shows a text of its own, in both languages
// (the UID radios read "UID" in both).
inline constexpr Caption kCaptions[] = {
    {kInventory, "寻卡", "INVENTORY"},
    {kRead, "读卡", "Read"},
    {kWrite, "写卡", "Write"},
};

} // namespace ids::srf55vp
