// Control ids and captions of templates 140, 141 and 142, the SAM panel in
// its three sizes: the DES calculator (key, data, result, Encrypt, Decrypt)
// and the SAM slot (baud radios, command field with its history button,
// Send, Reset and the answer to reset, the response list and Clear).
#pragma once

#include "resources/templates/DialogTemplate.h"

// The templates, defined beside this file.
const DialogTemplate &Template140(); // T140_Sam800.cpp
const DialogTemplate &Template141(); // T141_Sam.cpp
const DialogTemplate &Template142(); // T142_Sam640.cpp

namespace ids::sam {

// The same controls for an 800-pixel screen, any wider one, and a 640-pixel one.
inline constexpr int kTemplate800 = 140;
inline constexpr int kTemplateWide = 141;
inline constexpr int kTemplate640 = 142;

// The panel's template of this number, one of its three sizes; nullptr for any other number.
inline const DialogTemplate *TemplateOfSize(int id) {
    return id == kTemplate800 ? &Template140() : id == kTemplateWide ? &Template141() : id == kTemplate640 ? &Template142() : nullptr;
}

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

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kDesGroup, "DES计算", "DES"},
    {kKeyLabel, "密钥", "Key"},
    {kDataLabel, "数据", "InPut"},
    {kOutputLabel, "结果", "OutPut"},
    {kEncrypt, "加密", "Encrypt"},
    {kDecrypt, "解密", "Decrypt"},
    {kSamGroup, "SAM卡操作", "SAM Card"},
    {kBaudLabel, "SAM速率", "SAM Baud"},
    {kCommandLabel, "COS命令", "COS Command"},
    {kSend, "发送", "Send"},
    {kReset, "复位", "Reset"},
    {kAtrLabel, "复位信息", "RstInfo"},
    {kResultsLabel, "返回结果", "Answer"},
    {kClearResults, "清除结果", "Clear"},
};

} // namespace ids::sam
