// Control ids and captions of template 148, the contact CPU card panel: the
// command field with its history button, Send, Reset and the answer to
// reset, the response list and its Clear button, inside one drawn frame.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template148(); // T148_CpuCard.cpp

namespace ids::cpu_card {

inline constexpr int kTemplate = 148;

inline constexpr int kCardGroup = 1076;
inline constexpr int kCommandLabel = 1218;
inline constexpr int kCommand = 1063;
inline constexpr int kPickCommand = 1065;
inline constexpr int kSend = 1060;
inline constexpr int kReset = 1073;
inline constexpr int kAtrLabel = 1157;
inline constexpr int kAtr = 1061;
inline constexpr int kResultsLabel = 1219;
inline constexpr int kResults = 1074;
inline constexpr int kClearResults = 1068;

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kCardGroup, "CPU卡操作", "Smart Card"},
    {kCommandLabel, "COS命令", "COS Command"},
    {kSend, "发送", "Send"},
    {kReset, "复位", "Reset"},
    {kAtrLabel, "复位信息", "RstInfo"},
    {kResultsLabel, "返回结果", "Answer"},
    {kClearResults, "清除结果", "Clear"},
};

} // namespace ids::cpu_card
