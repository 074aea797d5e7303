// Control ids and captions of template 137, the COS command dialog: the list
// of commands sent before, the button that forgets them and the exit button.
#pragma once

#include <iterator>

namespace ids::cos_command {

inline constexpr int kTemplate = 137;

inline constexpr int kHistory = 1062;
inline constexpr int kClearHistory = 1066;
inline constexpr int kExit = 1063;

// The dialog's title is slot 0; the other slots name a control.
enum CaptionSlot : int { kCapTitle, kCapClearHistory, kCapExit, kCaptionCount };

inline constexpr const char *kCaptions[] = {
    "COS命令", "清除COS命令", "退出",
    "COS Command", "Clear", "Exit",
};
static_assert(std::size(kCaptions) == 2 * kCaptionCount);

} // namespace ids::cos_command
