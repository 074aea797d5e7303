// Control ids and captions of template 151, the AT88SC1608 panel: reset,
// fuse, authentication, the configuration zone and the user zones.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template151(); // T151_At1608.cpp

namespace ids::at1608 {

inline constexpr int kTemplate = 151;

inline constexpr int kResetGroup = 1179;
inline constexpr int kAnswerToReset = 1178;
inline constexpr int kReset = 1063;
inline constexpr int kFuseGroup = 1157;
inline constexpr int kFuse = 1056;
inline constexpr int kReadFuse = 1066;
inline constexpr int kBlowFuse = 1067;
inline constexpr int kAuthGroup = 1158;
inline constexpr int kGc = 1058;
inline constexpr int kQ0 = 1059;
inline constexpr int kAuthenticate = 1065;
inline constexpr int kConfigView = 1162;
inline constexpr int kSecureCode = 1060;
inline constexpr int kReadConfig = 1169;
inline constexpr int kWriteConfig = 1170;
inline constexpr int kUserView = 1168;
inline constexpr int kZoneList = 1174;
inline constexpr int kPasswordSetList = 1167;
inline constexpr int kPassword = 1061;
inline constexpr int kReadUser = 1171;
inline constexpr int kWriteUser = 1172;

// The labels of the zones and fields, which follow the language too.
inline constexpr int kConfigLabel = 1190;
inline constexpr int kSecureCodeLabel = 1191;
inline constexpr int kUserLabel = 1192;
inline constexpr int kZoneLabel = 1193;
inline constexpr int kPasswordLabel = 1194;

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kReset, "复位", "Reset"},
    {kResetGroup, "复位", "Reset"},
    {kReadFuse, "读取", "Read"},
    {kBlowFuse, "熔断", "Fuse"},
    {kAuthenticate, "验证", "Authenticate"},
    {kReadConfig, "读卡", "Read"},
    {kReadUser, "读卡", "Read"},
    {kWriteConfig, "写卡", "Write"},
    {kWriteUser, "写卡", "Write"},
    {kFuseGroup, "熔丝", "Fuses"},
    {kAuthGroup, "认证", "Authentication"},
    {kConfigLabel, "配置区", "Configuration Zone"},
    {kSecureCodeLabel, "安全码", "Secure code"},
    {kUserLabel, "用户区", "User Zone"},
    {kZoneLabel, "区", "Zone"},
    {kPasswordLabel, "密码", "Password"},
};

} // namespace ids::at1608
