// Control ids and captions of template 150, the AT24Cxx memory card panel:
// the Read and Write buttons, the paged hex view and its page scroll bar.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template150(); // T150_At24.cpp

namespace ids::at24 {

inline constexpr int kTemplate = 150;

inline constexpr int kReadCard = 1148;
inline constexpr int kWriteCard = 1149;
inline constexpr int kHexView = 1153;
inline constexpr int kPageBar = 1155;

// The captions: each control that shows a text of its own, in both languages.
inline constexpr Caption kCaptions[] = {
    {kReadCard, "读卡", "Read Card"},
    {kWriteCard, "写卡", "Write Card"},
};

} // namespace ids::at24
