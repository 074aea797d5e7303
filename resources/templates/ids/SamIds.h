// Control ids and captions of templates 140, 141 and 142, the SAM panel in
// its three sizes: the DES calculator (key, data, result, Encrypt, Decrypt)
// and the SAM slot (baud radios, command field with its history button,
// Send, Reset and the answer to reset, the response list and Clear).
#pragma once

#include <iterator>

namespace ids::sam {

// The same controls for an 800-pixel screen, any wider one, and a 640-pixel one.
inline constexpr int kTemplate800 = 140;
inline constexpr int kTemplateWide = 141;
inline constexpr int kTemplate640 = 142;

// DES calculator
inline constexpr int kDesGroup = 1075;
inline constexpr int kKeyLabel = 1220;
inline constexpr int kKey1 = 1056;
inline constexpr int kKey2 = 1057;
inline constexpr int kDataLabel = 1221;
inline constexpr int kData = 1058;
inline constexpr int kOutputLabel = 1219;
inline constexpr int kOutput = 1059;
inline constexpr int kEncrypt = 1066;
inline constexpr int kDecrypt = 1067;
// SAM slot
inline constexpr int kSamGroup = 1076;
inline constexpr int kBaudLabel = 1222;
inline constexpr int kBaud9600 = 1071;
inline constexpr int kBaud38400 = 1072;
inline constexpr int kCommandLabel = 1218;
inline constexpr int kCommand = 1063;
inline constexpr int kPickCommand = 1065;
inline constexpr int kSend = 1060;
inline constexpr int kReset = 1073;
inline constexpr int kAtrLabel = 1157;
inline constexpr int kAtr = 1061;
inline constexpr int kResultsLabel = 1223;
inline constexpr int kResults = 1074;
inline constexpr int kClearResults = 1068;

enum CaptionSlot : int {
    kCapDesGroup, kCapKeyLabel, kCapDataLabel, kCapOutputLabel, kCapEncrypt, kCapDecrypt, kCapSamGroup,
    kCapBaudLabel, kCapCommandLabel, kCapSend, kCapReset, kCapAtrLabel, kCapResultsLabel, kCapClearResults,
    kCaptionCount
};

inline constexpr const char *kCaptions[] = {
    "DES计算", "密钥", "数据", "结果", "加密", "解密", "SAM卡操作",
    "SAM速率", "COS命令", "发送", "复位", "复位信息", "返回结果", "清除结果",
    "DES", "Key", "InPut", "OutPut", "Encrypt", "Decrypt", "SAM Card",
    "SAM Baud", "COS Command", "Send", "Reset", "RstInfo", "Answer", "Clear",
};
static_assert(std::size(kCaptions) == 2 * kCaptionCount);

// The control each caption slot names.
inline constexpr int kCaptionIds[kCaptionCount] = {
    kDesGroup, kKeyLabel, kDataLabel, kOutputLabel, kEncrypt, kDecrypt, kSamGroup,
    kBaudLabel, kCommandLabel, kSend, kReset, kAtrLabel, kResultsLabel, kClearResults,
};

} // namespace ids::sam
