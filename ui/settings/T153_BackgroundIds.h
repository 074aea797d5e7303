// Control ids of template 153, the background dialog: the list of pictures,
// the preview frame, OK and Cancel.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template153(); // T153_Background.cpp

namespace ids::background {

inline constexpr int kTemplate = 153;

inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kPictureList = 1062;
inline constexpr int kPreviewFrame = 312;

} // namespace ids::background
