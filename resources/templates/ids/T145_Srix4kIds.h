// Control ids and captions of template 145, the SRIX4K panel: chip ID, UID,
// block list, lock register, five buttons, and the ids of the block grid
// the panel creates at run time (fields, their labels, column headers).
#pragma once

#include <iterator>

namespace ids::srix4k {

inline constexpr int kTemplate = 145;

inline constexpr int kChipIdLabel = 1127;
inline constexpr int kChipId = 1115;
inline constexpr int kUidLabel = 1128;
inline constexpr int kUid = 1058;
inline constexpr int kBlockLabel = 1129;
inline constexpr int kBlockList = 1120;
inline constexpr int kLockRegLabel = 1130;
inline constexpr int kLockReg = 1059;
inline constexpr int kRequest = 1010;
inline constexpr int kReadUid = 1066;
inline constexpr int kRead = 1063;
inline constexpr int kWrite = 1064;
inline constexpr int kLock = 1067;

// Created at run time: field 5000+n holds block n, 5500+n is its label,
// 6000+c heads column c.
inline constexpr int kBlock0 = 5000;
inline constexpr int kBlockLabel0 = 5500;
inline constexpr int kColumnHeader0 = 6000;

constexpr int BlockField(int block) { return kBlock0 + block; }
constexpr int BlockLabel(int block) { return kBlockLabel0 + block; }
constexpr int ColumnHeader(int column) { return kColumnHeader0 + column; }

enum CaptionSlot : int { kCapRequest, kCapReadUid, kCapRead, kCapWrite, kCapLock, kCaptionCount };

// The English caption of Write begins with a blank, as it always has.
inline constexpr const char *kCaptions[] = {
    "寻卡", "读取UID",  "读卡",      "写卡",         "块锁定",
    "Req",  "Read UID", "Read Card", " Write Block", "Lock",
};
static_assert(std::size(kCaptions) == 2 * kCaptionCount);

// The control each caption slot names.
inline constexpr int kCaptionIds[kCaptionCount] = {kRequest, kReadUid, kRead, kWrite, kLock};

} // namespace ids::srix4k
