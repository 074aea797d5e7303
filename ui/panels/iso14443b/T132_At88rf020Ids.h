// Control ids and captions of templates 132, 133 and 134, the AT88RF020
// panel in its three sizes (the same controls in each): the PUPI, the
// password, lock and signature fields with their buttons, the page to
// write, and the fields of the 32 pages of 8 bytes.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The templates, defined beside this file.
const DialogTemplate &Template132(); // T132_At88rf020.cpp
const DialogTemplate &Template133(); // T133_At88rf020.cpp
const DialogTemplate &Template134(); // T134_At88rf020.cpp

namespace ids::at88rf020 {

// The template for a screen 640 pixels wide, 800 pixels wide, or any other.
inline constexpr int kTemplate640 = 134;
inline constexpr int kTemplate800 = 132;
inline constexpr int kTemplateOther = 133;

// The panel's template of this number, one of its three sizes; nullptr for any other number.
inline const DialogTemplate *TemplateOfSize(int id) {
    return id == kTemplate800 ? &Template132() : id == kTemplateOther ? &Template133() : id == kTemplate640 ? &Template134() : nullptr;
}

inline constexpr int kPupi = 1006;
inline constexpr int kPassword = 1014;
inline constexpr int kLockBytes = 1015;
inline constexpr int kSignature = 1016;
inline constexpr int kPageList = 1045;
inline constexpr int kReqB = 1011;
inline constexpr int kCheck = 1012;
inline constexpr int kLock = 1013;
inline constexpr int kCount = 1043;
inline constexpr int kReadCard = 1044;
inline constexpr int kWriteCard = 1046;
inline constexpr int kDeselect = 1047;
inline constexpr int kPagesGroup = 1065;

inline constexpr int kPupiLabel = 1135;
inline constexpr int kPasswordLabel = 1136;
inline constexpr int kLockLabel = 1137;
inline constexpr int kSignatureLabel = 1138;
inline constexpr int kPageLabel = 1139;

// Pages 0, 1 and 2 are shown in two fields each, the others in one.
inline constexpr int kPage0Low = 1200;  // bytes 0 to 3
inline constexpr int kPage0High = 1201; // bytes 4 to 7
inline constexpr int kPage1Low = 1202;  // bytes 0 to 3
inline constexpr int kPage1High = 1203; // bytes 4 to 7
inline constexpr int kPage2Low = 1204;  // bytes 0 to 5
inline constexpr int kPage2High = 1205; // bytes 6 and 7

inline constexpr int kPages = 32;
// The label before each page's fields: pages 0 to 31 are 1300 to 1331.
inline constexpr int kPageNumberLabel0 = 1300;
inline constexpr Caption kPageNumberCaption{kPageNumberLabel0, "页%1", "PAGE%1"};
inline constexpr int kPageSize = 8;
inline constexpr int kPasswordPage = 3; // the password: written, never read
inline constexpr int kPasswordSize = 8;
inline constexpr int kLockSize = 4;
inline constexpr int kSignatureSize = 6;

// The single field of page 3 to 31.
constexpr int PageField(int page) { return 1203 + page; }
static_assert(PageField(3) == 1206 && PageField(31) == 1234);

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kReqB, "寻卡", "ReqB"},
    {kCheck, "验证", "Check"},
    {kLock, "锁定", "Lock"},
    {kCount, "记数", "Count"},
    {kReadCard, "读卡", "Read Card"},
    {kWriteCard, "写卡", "Write Card"},
    {kDeselect, "取消选择", "Deselect"},
    {kPupiLabel, "PUPI", "PUPI"},
    {kPasswordLabel, "密码", "Password"},
    {kLockLabel, "锁定", "Lock"},
    {kSignatureLabel, "签名", "Signature"},
    {kPageLabel, "页地址", "Page"},
};

} // namespace ids::at88rf020
