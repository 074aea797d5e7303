// The SR176 panel's own parts: captions in both languages, the template's
// fixed texts and the scroll height.
#include "support/PanelCaptions.h"
#include "StCardFixture.h"

#include <QGroupBox>
#include <QLabel>

using namespace testing_support;

namespace {

using namespace ids::sr176;

TEST(Sr176Panel, ButtonsFollowTheLanguageAndTheTextsStay) {
    testing_support::ExpectCaptionsInBothLanguages<CSr176Dlg>(
        {{kRequest, "寻卡", "Req"},
         {kRead, "读卡", "Read Card"},
         {kWrite, "写卡", "Write Block"},
         {kLock, "块锁定", "Lock"}},
        [](const CSr176Dlg &dlg, int lang) {
            QStringList statics;
            for (const QLabel *label : dlg.findChildren<QLabel *>()) statics << label->text();
            for (const char *text : {"Chip - ID", "byte0-byte1", "block0", "block15", "Block address", "Lock_REG"})
                EXPECT_TRUE(statics.contains(text)) << lang << " " << text;
        });
}

TEST(Sr176Panel, ScrollsToFiftyPixelsBelowItsFrame) {
    CSr176Dlg dlg;
    ASSERT_TRUE(dlg.Create());
    const auto *frame = dlg.Item<QGroupBox>(kFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "");
    EXPECT_EQ(dlg.ScrollHeight(), frame->geometry().bottom() + 1 + 50);
}

} // namespace
