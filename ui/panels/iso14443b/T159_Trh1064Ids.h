// Control ids and captions of template 159, the TRH1064 panel: the serial
// number and key with their buttons, the page list with Read and Write, the
// fields of the four pages (page 1 in five rows of 8 bytes) and the access
// right indicators decoded from the configuration byte.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template159(); // T159_Trh1064.cpp

namespace ids::trh1064 {

inline constexpr int kTemplate = 159;

inline constexpr int kSerial = 1056;
inline constexpr int kKey = 1057;
inline constexpr int kPage0 = 1058;
inline constexpr int kPage1Row0 = 1059; // bytes 0 to 7
inline constexpr int kPage1Row1 = 1060; // bytes 8 to 15
inline constexpr int kPage1Row2 = 1061; // bytes 16 to 23
inline constexpr int kPage1Row3 = 1062; // bytes 24 to 31
inline constexpr int kPage1Row4 = 1065; // bytes 32 to 39
inline constexpr int kPage2 = 1066;
inline constexpr int kPage3 = 1067;

inline constexpr int kPageList = 1248;
// The page list's items: "Page0" to "Page3" in English.
inline constexpr Caption kPageItemCaption{kPageList, "页%1", "Page%1"};
inline constexpr int kSearchCard = 1010;
inline constexpr int kAuthenticate = 1011;
inline constexpr int kRead = 1063;
inline constexpr int kWrite = 1064;

inline constexpr int kSerialLabel = 1245;
inline constexpr int kKeyLabel = 1246;
inline constexpr int kPageListLabel = 1247;
inline constexpr int kByteHeader = 1300; // over the page fields
inline constexpr int kPage0Label = 1253;
inline constexpr int kPage1Label = 1254;
inline constexpr int kPage2Label = 1255;
inline constexpr int kPage3Label = 1256;

// Access right indicators.
inline constexpr int kPage0FreeRead = 1249;
inline constexpr int kPage0FreeWrite = 1250;
inline constexpr int kPage1FreeRead = 1251;
inline constexpr int kPage1FreeWrite = 1252;
inline constexpr int kPage2FreeRead = 1257;
inline constexpr int kPage2FreeWrite = 1258;
inline constexpr int kPage2Key = 1259;
inline constexpr int kPage3FreeRead = 1260;
inline constexpr int kPage3FreeWrite = 1261;
inline constexpr int kPage3AuthDecrement = 1262;
inline constexpr int kPage3AuthRead = 1263;
inline constexpr int kPage3AuthWrite = 1264;

inline constexpr int kAccessBoxes[] = {
    kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead,     kPage1FreeWrite, kPage2FreeRead,  kPage2FreeWrite,
    kPage2Key,      kPage3FreeRead,  kPage3FreeWrite,    kPage3AuthDecrement, kPage3AuthRead, kPage3AuthWrite,
};

inline constexpr int kPages = 4;
inline constexpr int kFieldSize = 8;      // every field holds 8 bytes
inline constexpr int kPage1Size = 40;     // page 1 is five fields
inline constexpr int kPage1Rows[] = {kPage1Row0, kPage1Row1, kPage1Row2, kPage1Row3, kPage1Row4};

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kSerialLabel, "序列号", "Serial"},
    {kSearchCard, "寻卡", "Search card"},
    {kKeyLabel, "密  钥", "key"},
    {kAuthenticate, "认证", "Authenticate"},
    {kPageListLabel, "页地址", "Page Address"},
    {kRead, "读", "Read"},
    {kWrite, "写", "Write"},
    {kPage0FreeRead, "自由读", "Read"},
    {kPage1FreeRead, "自由读", "Read"},
    {kPage2FreeRead, "自由读", "Read"},
    {kPage3FreeRead, "自由读", "Read"},
    {kPage0FreeWrite, "自由写", "Write"},
    {kPage1FreeWrite, "自由写", "Write"},
    {kPage2FreeWrite, "自由写", "Write"},
    {kPage3FreeWrite, "自由写", "Write"},
    {kPage2Key, "密钥", "Key"},
    {kPage3AuthDecrement, "认证减", "Auth dec"},
    {kPage3AuthRead, "认证读", "Auth read"},
    {kPage3AuthWrite, "认证写", "Auth write"},
    {kPage0Label, "页0", "Page0"},
    {kPage1Label, "页1", "Page1"},
    {kPage2Label, "页2", "Page2"},
    {kPage3Label, "页3", "Page3"},
    {kByteHeader, "字节0  --  字节7", "byte0  --  byte7"},
};

} // namespace ids::trh1064
