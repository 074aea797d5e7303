// Control ids and captions of template 145, the SRIX4K panel: chip ID, UID,
// block list, lock register, system block, five buttons, and the ids of the block grid
// the panel creates at run time (fields, their labels, column headers).
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template145(); // T145_Srix4k.cpp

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
inline constexpr int kSystemBlockLabel = 1131;
inline constexpr int kSystemBlock = 1132; // block 255: chip ID, two reserved bytes, the lock register

// Created at run time: field 5000+n holds block n, 5500+n is its label,
// 6000+c heads column c.
inline constexpr int kBlock0 = 5000;
inline constexpr int kBlockLabel0 = 5500;
inline constexpr int kColumnHeader0 = 6000;

constexpr int BlockField(int block) { return kBlock0 + block; }
constexpr int BlockLabel(int block) { return kBlockLabel0 + block; }
constexpr int ColumnHeader(int column) { return kColumnHeader0 + column; }

// The captions: each control that shows a text of its own, in both languages.
// The English caption of Write begins with a blank, as it always has.
inline constexpr Caption kCaptions[] = {
    {kRequest, "寻卡", "Req"},
    {kReadUid, "读取UID", "Read UID"},
    {kRead, "读卡", "Read Card"},
    {kWrite, "写卡", " Write Block"},
    {kLock, "块锁定", "Lock"},
    {kChipIdLabel, "芯片ID", "Chip - ID"},
    {kBlockLabel, "块地址", "Block"},
    {kLockRegLabel, "锁定寄存器", "Lock - Reg"},
    {kSystemBlockLabel, "系统块(块255)", "System block (255)"},
};

// The texts of the grid the panel makes at run time: a block's label (%1 is
// its number) and each column's header.
inline constexpr Caption kBlockLabelCaption{kBlockLabel0, "块%1", "block%1"};
inline constexpr Caption kColumnHeaderCaption{kColumnHeader0, "字节0...字节3", "byte0...byte3"};

} // namespace ids::srix4k
