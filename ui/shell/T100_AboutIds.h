// Control ids of template 100, the about box: four centred lines and OK.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template100(); // T100_About.cpp

namespace ids::about {

inline constexpr int kTemplate = 100;

inline constexpr int kOk = 1;
inline constexpr int kVersion = 1097;
inline constexpr int kCompany = 1098;
inline constexpr int kWebsite = 1099;
inline constexpr int kCopyright = 1100;

} // namespace ids::about
