// Control ids and captions of templates 136, 138 and 139, the ISO 14443-4
// CPU card panel in its three sizes (any screen, 800 and 640 pixels wide):
// the command line with its pick and Send buttons, the reset buttons, the
// CSN or PUPI and the reset information, and the result list.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The templates, defined beside this file.
const DialogTemplate &Template136(); // T136_MifarePro.cpp
const DialogTemplate &Template138(); // T138_MifarePro800.cpp
const DialogTemplate &Template139(); // T139_MifarePro640.cpp

namespace ids::mifare_pro {

inline constexpr int kTemplate = 136;    // any other screen width
inline constexpr int kTemplate800 = 138; // a screen 800 pixels wide
inline constexpr int kTemplate640 = 139; // a screen 640 pixels wide

// The panel's template of this number, one of its three sizes; nullptr for any other number.
inline const DialogTemplate *TemplateOfSize(int id) {
    return id == kTemplate ? &Template136() : id == kTemplate800 ? &Template138() : id == kTemplate640 ? &Template139() : nullptr;
}

inline constexpr int kProtocolA = 1054; // hidden radio buttons: the protocol of Reset
inline constexpr int kProtocolB = 1055;
inline constexpr int kCommand = 1056;     // hex, no capacity limit
inline constexpr int kPickCommand = 1063; // opens the COS command dialog
inline constexpr int kSend = 1057;
inline constexpr int kReset = 1064;
inline constexpr int kResetIdle = 1066; // Mifare Pro(X) only
inline constexpr int kDeselect = 1237;  // Mifare Pro(X) only
inline constexpr int kInfoGroup = 1065;
inline constexpr int kCsn = 1058;
inline constexpr int kPupi = 1059; // type B only, in the place of the CSN
inline constexpr int kResetInfo = 1060;
inline constexpr int kResults = 1062;
inline constexpr int kClear = 1067;
inline constexpr int kCsnLabel = 1217;
inline constexpr int kPupiLabel = 1135;
inline constexpr int kCommandLabel = 1218;
inline constexpr int kResetInfoLabel = 1157;
inline constexpr int kResultsLabel = 1219;

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kCommandLabel, "COS命令", "Command"},
    {kSend, "发送", "Send"},
    {kReset, "复位", "Reset"},
    {kInfoGroup, "数据信息", "Information"},
    {kResetInfoLabel, "复位信息", "RstInfo"},
    {kResultsLabel, "返回结果", "Answer"},
    {kClear, "清除结果", "Clear"},
    {kResetIdle, "复位.IDL", "RstIDL"},
    {kDeselect, "取消选择", "Deselect"},
};
// Reset's caption on the Mifare Pro(X), which also offers the idle reset.
inline constexpr Caption kResetAllCaption{kReset, "复位.ALL", "RstAll"};

} // namespace ids::mifare_pro
