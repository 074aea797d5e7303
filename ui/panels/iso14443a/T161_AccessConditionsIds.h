// Control ids and captions of template 161, the access conditions of a Mifare
// Classic sector: what the trailer's access bits allow, a line for each group
// of data blocks and one for the trailer, each a choice of the eight
// conditions in words, the state of the bits, and the bits the choices make.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template161(); // T161_AccessConditions.cpp

namespace ids::access_conditions {

inline constexpr int kTemplate = 161;

inline constexpr int kUse = 1;    // puts the bits the choices make into the trailer field
inline constexpr int kCancel = 2;
inline constexpr int kSector = 1501;
inline constexpr int kGroupLabels[3] = {1502, 1503, 1504};
inline constexpr int kGroups[3] = {1505, 1506, 1507};
inline constexpr int kTrailerLabel = 1508;
inline constexpr int kTrailer = 1509;
inline constexpr int kState = 1510;
inline constexpr int kBits = 1511;

inline constexpr Caption kCaptions[] = {
    {kUse, "使用这些访问位", "Use these bits"},
    {kCancel, "取消", "Cancel"},
};
inline constexpr Caption kTitleCaption{0, "访问条件", "Access conditions"};

} // namespace ids::access_conditions
