// The SR176 panel's own parts: captions in both languages, the template's
// fixed texts and the scroll height.
#include "support/PanelCaptions.h"
#include "support/TestContext.h"
#include "StCardFixture.h"

#include <QGroupBox>
#include <QLabel>

using namespace testing_support;

namespace {

using namespace ids::sr176;

// Each entry is an item id with its Chinese and its English caption; both byte headers carry the
// same text.
TEST(Sr176Panel, ButtonsAndLabelsFollowTheLanguage) {
    testing_support::ExpectCaptionsInBothLanguages<CSr176Dlg>(
        {{kRequest, "寻卡", "Req"},
         {kRead, "读卡", "Read Card"},
         {kWrite, "写卡", "Write Block"},
         {kLock, "块锁定", "Lock"},
         {kChipIdLabel, "芯片ID", "Chip - ID"},
         {kLeftByteHeader, "字节0-字节1", "byte0-byte1"},
         {kRightByteHeader, "字节0-字节1", "byte0-byte1"},
         {BlockLabel(0), "块0", "block0"},
         {BlockLabel(15), "块15", "block15"},
         {kBlockListLabel, "块地址", "Block address"},
         {kLockRegLabel, "锁定寄存器", "Lock_REG"}});
}

TEST(Sr176Panel, ScrollsToFiftyPixelsBelowItsFrame) {
    CSr176Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    const auto *frame = dlg.Item<QGroupBox>(kFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "");
    // The frame's geometry bottom is its last pixel row, so the frame's end is bottom + 1, and the
    // panel scrolls 50 pixels past it.
    EXPECT_EQ(dlg.ScrollHeight(), frame->geometry().bottom() + 1 + 50);
}

} // namespace
