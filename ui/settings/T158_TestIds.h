// Control ids and captions of template 158, the raw transceive test panel:
// the bytes to send, the CRC choice, Send, the response list and Clear.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template158(); // T158_Test.cpp

namespace ids::test {

inline constexpr int kTemplate = 158;

inline constexpr int kDataLabel = 1218;
inline constexpr int kData = 1244;
inline constexpr int kCrc = 1243;
inline constexpr int kSend = 1241;
inline constexpr int kResultsLabel = 1219;
inline constexpr int kResults = 1062;
inline constexpr int kClear = 1068;

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kDataLabel, "发送数据", "Data"},
    {kSend, "发送", "Send"},
    {kResultsLabel, "返回结果", "Answer"},
    {kClear, "清除结果", "Clear"},
};

} // namespace ids::test
