// Control ids and captions of template 144, the SR176 panel: the chip ID,
// one field per 2-byte block, the block list, the lock register and the
// four buttons.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template144(); // T144_Sr176.cpp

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

inline constexpr int kChipIdLabel = 1300;
inline constexpr int kLeftByteHeader = 1301;  // over blocks 0..7
inline constexpr int kRightByteHeader = 1302; // over blocks 8..15
inline constexpr int kBlockListLabel = 1303;
inline constexpr int kLockRegLabel = 1304;
inline constexpr int kBlockLabel0 = 1310; // the labels of blocks 1..15 follow one id apart

constexpr int BlockField(int block) { return kBlock0 + block; }
static_assert(BlockField(15) == kBlock15);
constexpr int BlockLabel(int block) { return kBlockLabel0 + block; }

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kRequest, "寻卡", "Req"},
    {kRead, "读卡", "Read Card"},
    {kWrite, "写卡", "Write Block"},
    {kLock, "块锁定", "Lock"},
    {kChipIdLabel, "芯片ID", "Chip - ID"},
    {kLeftByteHeader, "字节0-字节1", "byte0-byte1"},
    {kRightByteHeader, "字节0-字节1", "byte0-byte1"},
    {kBlockListLabel, "块地址", "Block address"},
    {kLockRegLabel, "锁定寄存器", "Lock_REG"},
    {BlockLabel(0), "块0", "block0"},
    {BlockLabel(1), "块1", "block1"},
    {BlockLabel(2), "块2", "block2"},
    {BlockLabel(3), "块3", "block3"},
    {BlockLabel(4), "块4", "block4"},
    {BlockLabel(5), "块5", "block5"},
    {BlockLabel(6), "块6", "block6"},
    {BlockLabel(7), "块7", "block7"},
    {BlockLabel(8), "块8", "block8"},
    {BlockLabel(9), "块9", "block9"},
    {BlockLabel(10), "块10", "block10"},
    {BlockLabel(11), "块11", "block11"},
    {BlockLabel(12), "块12", "block12"},
    {BlockLabel(13), "块13", "block13"},
    {BlockLabel(14), "块14", "block14"},
    {BlockLabel(15), "块15", "block15"},
};

} // namespace ids::sr176
