// Control ids of template 146, the ISO 15693 panel (I.CODE SLI and
// Tag_it): four UID slots with their radios, DSFID and AFI with their
// Write and Lock buttons, the paged memory view with its scroll bar and
// status column, the block list and the memory buttons. The buttons take
// their captions from the table below; the labels (UID, DSFID, AFI, STATUS,
// BLOCK) name the label's own fields and read the same in both languages.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template146(); // T146_Iso15693.cpp

namespace ids::iso15693 {

inline constexpr int kTemplate = 146;

inline constexpr int kUidRadios[4] = {1192, 1193, 1194, 1195};
inline constexpr int kUidSlots[4] = {1201, 1084, 1085, 1086};
inline constexpr int kDsfidLabel = 1142;
inline constexpr int kDsfid = 1058;
inline constexpr int kAfiLabel = 1143;
inline constexpr int kAfi = 1059;
inline constexpr int kBlockLabel = 1129;
inline constexpr int kBlockList = 1120;
inline constexpr int kMemoryView = 1196;
inline constexpr int kPageScroll = 1155;
inline constexpr int kStatusLabel = 1145;
inline constexpr int kStatus0 = 1500; // the status of row r of the page in view at kStatus0 + r
inline constexpr int kStatusRows = 16;
inline constexpr int kInventory = 1069;
inline constexpr int kGetInformation = 1067;
inline constexpr int kWriteDsfid = 1063;
inline constexpr int kLockDsfid = 1064;
inline constexpr int kWriteAfi = 1065;
inline constexpr int kLockAfi = 1068;
inline constexpr int kRead = 1066;
inline constexpr int kWrite = 1071;
inline constexpr int kLock = 1072;

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kInventory, "寻卡", "INVENTORY"},
    {kGetInformation, "读取信息", "Get Information"},
    {kRead, "读卡", "Read"},
    {kWrite, "写卡", "Write"},
    {kWriteDsfid, "写入", "Write"},
    {kWriteAfi, "写入", "Write"},
    {kLock, "锁定", "Lock"},
    {kLockDsfid, "锁定", "Lock"},
    {kLockAfi, "锁定", "Lock"},
    {kStatusLabel, "状态", "STATUS"},
    {kBlockLabel, "块", "BLOCK"},
};

} // namespace ids::iso15693
