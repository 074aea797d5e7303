// Control ids and captions of template 137, the COS command dialog: the list
// of commands sent before, the button that forgets them and the exit button.
#pragma once

#include "resources/templates/DialogTemplate.h"

// The template, defined beside this file.
const DialogTemplate &Template137(); // T137_CosCommand.cpp

namespace ids::cos_command {

inline constexpr int kTemplate = 137;

inline constexpr int kHistory = 1062;
inline constexpr int kClearHistory = 1066;
inline constexpr int kExit = 1063;

// The dialog's title is slot 0; the other slots name a control.
// The captions of the buttons, and the dialog's title, in both languages.
inline constexpr Caption kCaptions[] = {
    {kClearHistory, "清除COS命令", "Clear"},
    {kExit, "退出", "Exit"},
};
inline constexpr Caption kTitleCaption{0, "COS命令", "COS Command"};

} // namespace ids::cos_command
