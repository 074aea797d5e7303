// The SR176 panel's own parts: captions in both languages, the template's
// fixed texts and the scroll height.
#include "StCardFixture.h"

#include <QGroupBox>
#include <QLabel>

using namespace testing_support;

namespace {

using namespace ids::sr176;

TEST(Sr176Panel, ButtonsFollowTheLanguageAndTheTextsStay) {
    struct Case {
        int id;
        const char *chinese;
        const char *english;
    };
    const Case cases[] = {{kRequest, "寻卡", "Req"},
                          {kRead, "读卡", "Read Card"},
                          {kWrite, "写卡", "Write Block"},
                          {kLock, "块锁定", "Lock"}};
    for (int lang : {0, 1}) {
        g_nLanguage = lang;
        CSr176Dlg dlg;
        ASSERT_TRUE(dlg.Create());
        for (const Case &c : cases) EXPECT_EQ(dlg.GetDlgItemText(c.id), QString::fromUtf8(lang ? c.english : c.chinese));
        QStringList statics;
        for (const QLabel *label : dlg.findChildren<QLabel *>()) statics << label->text();
        for (const char *text : {"Chip - ID", "byte0-byte1", "block0", "block15", "Block address", "Lock_REG"})
            EXPECT_TRUE(statics.contains(text)) << lang << " " << text;
    }
    g_nLanguage = 0;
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
