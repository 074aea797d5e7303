// The standard buttons of message boxes named in the interface's language.
#pragma once

#include "platform/Host.h"

#include <cstdint>

// "确定", "取消", "是", "否" in Chinese; "OK", "Cancel", "Yes", "No" in English.
platform::ButtonTexts StandardButtonTexts(uint32_t language);
