// Control ids and captions of template 135, the port and reader settings
// panel: port (a serial port or a PC/SC reader) and baud, reader information, light, device mark, beep,
// antenna, clock and the supported card families.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template135(); // T135_PortSet.cpp

namespace ids::port_set {

inline constexpr int kTemplate = 135;

// Port setting
inline constexpr int kPortGroup = 1097;
inline constexpr int kPortLabel = 1227;
inline constexpr int kPort = 1051;
inline constexpr int kBaudLabel = 1228;
inline constexpr int kBaud = 1052;
inline constexpr int kConnect = 1053;
// The PC/SC readers share the port list; this line says what the PC/SC
// service offers, or why it offers none.
inline constexpr int kPcscLabel = 1241;
inline constexpr int kPcscState = 1242;
// Reader information
inline constexpr int kInfoGroup = 1098;
inline constexpr int kModelLabel = 1229;
inline constexpr int kModel = 1056;
inline constexpr int kLibVersionLabel = 1230;
inline constexpr int kLibVersion = 1058;
inline constexpr int kGetInfo = 1066;
// Light
inline constexpr int kLightGroup = 1099;
inline constexpr int kLightColourLabel = 1197;
inline constexpr int kLightColour = 1054;
inline constexpr int kLight = 1068;
// Device mark
inline constexpr int kMarkGroup = 1100;
inline constexpr int kDeviceMark = 1059;
inline constexpr int kReadMark = 1063;
inline constexpr int kWriteMark = 1064;
// Beep
inline constexpr int kBeepGroup = 1101;
inline constexpr int kBeepTime = 1060;
inline constexpr int kBeep = 1067;
// Antenna
inline constexpr int kAntennaGroup = 1102;
inline constexpr int kAntennaOn = 1070;
inline constexpr int kAntennaOff = 1071;
inline constexpr int kAntenna = 1069;
// Clock: the date and time marks are where the panel puts its pickers.
inline constexpr int kClockGroup = 1103;
inline constexpr int kClockDate = 1188;
inline constexpr int kWeekday = 1191;
inline constexpr int kClockTime = 1190;
inline constexpr int kReadClock = 1186;
inline constexpr int kWriteClock = 1187;
// Supported card families: fourteen boxes with consecutive ids.
inline constexpr int kSupportGroup = 1104;
inline constexpr int kFirstSupportCard = 1213;
inline constexpr int kSupportCardCount = 14;

inline constexpr int kFirstGroup = kPortGroup;
inline constexpr int kLastGroup = kSupportGroup;

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kPortGroup, "端口设置", "Port Setting"},
    {kPortLabel, "端口值", "Port"},
    {kBaudLabel, "波特率", "Baud"},
    {kConnect, "连接", "Connect"},
    {kPcscLabel, "PC/SC", "PC/SC"},
    {kInfoGroup, "产品信息", "Information"},
    {kModelLabel, "产品序号", "Model"},
    {kLibVersionLabel, "DLL版本", "DLL Ver"},
    {kGetInfo, "读取", "Get"},
    {kLightGroup, "设置指示灯颜色", "Light"},
    {kLightColourLabel, "颜色", "Color"},
    {kLight, "执行", "Send"},
    {kMarkGroup, "设备标记", "Icdeve"},
    {kReadMark, "读取", "Read"},
    {kWriteMark, "写入", "Write"},
    {kBeepGroup, "设置蜂鸣时间", "Beep"},
    {kBeep, "执行", "Send"},
    {kAntennaGroup, "设置天线状态", "Antenna"},
    {kAntennaOn, "开", "On"},
    {kAntennaOff, "关", "Off"},
    {kAntenna, "执行", "Send"},
    {kClockGroup, "时钟操作", "RTC"},
    {kReadClock, "读取", "Read"},
    {kWriteClock, "设置", "Write"},
    {kSupportGroup, "可支持的卡", "Support Card"},
};

} // namespace ids::port_set
