// Control ids and captions of template 148, the contact CPU card panel: the
// command field with its history button, Send, Reset and the answer to
// reset, the response list and its Clear button, inside one drawn frame.
#pragma once

#include <iterator>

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

enum CaptionSlot : int {
    kCapCardGroup, kCapCommandLabel, kCapSend, kCapReset, kCapAtrLabel, kCapResultsLabel, kCapClearResults,
    kCaptionCount
};

inline constexpr const char *kCaptions[] = {
    "CPU卡操作", "COS命令", "发送", "复位", "复位信息", "返回结果", "清除结果",
    "Smart Card", "COS Command", "Send", "Reset", "RstInfo", "Answer", "Clear",
};
static_assert(std::size(kCaptions) == 2 * kCaptionCount);

// The control each caption slot names.
inline constexpr int kCaptionIds[kCaptionCount] = {kCardGroup, kCommandLabel, kSend, kReset,
                                                  kAtrLabel, kResultsLabel, kClearResults};

} // namespace ids::cpu_card
