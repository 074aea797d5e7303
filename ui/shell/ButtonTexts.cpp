#include "ui/shell/ButtonTexts.h"

platform::ButtonTexts StandardButtonTexts(uint32_t language) {
    if (language == 1) return {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Yes"), QStringLiteral("No")};
    return {QStringLiteral("确定"), QStringLiteral("取消"), QStringLiteral("是"), QStringLiteral("否")};
}
