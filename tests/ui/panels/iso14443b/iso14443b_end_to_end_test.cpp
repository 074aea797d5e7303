// The AT88RF020 and TRH1064 panels on the real driver library with a
// temporary bench: the demo card alone in the field, activated, read whole,
// a page written and read back, then a lock (AT88RF020) or an access right
// (TRH1064) that refuses the next write, which the panel reports while the
// card keeps its data. Everything goes through the panels' buttons.
#include "app/ReaderDriver.h"
#include "support/TestContext.h"
#include "ui/panels/iso14443b/T132_At88rf020Ids.h"
#include "ui/panels/iso14443b/T159_Trh1064Ids.h"
#include "support/BenchPanelTest.h"
#include "ui/panels/iso14443b/CAt88rf020Dlg.h"
#include "ui/panels/iso14443b/CTrh1064Dlg.h"
#include "ui/shell/Messages.h"
#include "ui/shell/StatusWords.h"

#include <gtest/gtest.h>

namespace {

QString ErrorHint(unsigned status, const QString &name) {
    const QString words = StatusWords(static_cast<int>(status));
    return QStringLiteral("Error: %1").arg(status, 0, 16) + (words.isEmpty() ? QString() : " (" + words + ")") +
           Msg(MsgId::FunctionLabel) + name;
}

// The card refuses a command: the driver's status for a NAK.
constexpr unsigned kRefused = 0x08;

class Iso14443bEndToEndTest : public testing_support::BenchPanelTest {};

TEST_F(Iso14443bEndToEndTest, At88rf020PanelReadsWritesAndLocksAPage) {
    using namespace ids::at88rf020;
    PutInField("demo-at88rf020");
    OpenPort();
    CAt88rf020Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    const auto text = [&](int id) { return dlg.GetDlgItemText(id); };

    dlg.Click(kReqB);
    ASSERT_EQ(sink.hint, Msg(MsgId::CardFound));
    EXPECT_EQ(text(kPupi), "2A6D9104");

    // Without the password the card gives pages 0 to 2 only.
    dlg.Click(kReadCard);
    EXPECT_EQ(sink.hint, ErrorHint(kRefused, MsgF(MsgId::ReadPageError, 4)));
    EXPECT_EQ(text(kPage0Low), "2A6D9104");
    EXPECT_EQ(text(kPage0High), "00000000");
    EXPECT_EQ(text(PageField(4)), "");

    dlg.SetDlgItemText(kPassword, "FFFFFFFFFFFFFFFF");
    dlg.Click(kCheck);
    ASSERT_EQ(sink.hint, Msg(MsgId::Authenticated));
    dlg.Click(kReadCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(sink.log.size(), 31u);
    EXPECT_EQ(text(kPage2High), "0000");
    for (int p = 4; p < kPages; ++p) EXPECT_EQ(text(PageField(p)), "0000000000000000") << p;

    dlg.SetDlgItemText(PageField(5), "0102030405060708");
    Choose(dlg, kPageList, 5);
    dlg.Click(kWriteCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::WriteDone));
    dlg.SetDlgItemText(PageField(5), "");
    dlg.Click(kReadCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(text(PageField(5)), "0102030405060708");

    // Bit 5 of the first lock byte makes page 5 read-only; the panel reads page 0 back.
    dlg.SetDlgItemText(kLockBytes, "20000000");
    dlg.Click(kLock);
    ASSERT_EQ(sink.hint, Msg(MsgId::Locked));
    EXPECT_EQ(text(kPage0High), "20000000");

    dlg.SetDlgItemText(PageField(5), "A5A5A5A5A5A5A5A5");
    dlg.Click(kWriteCard);
    EXPECT_EQ(sink.hint, ErrorHint(kRefused, "rf_at020_write"));
    dlg.Click(kReadCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(text(PageField(5)), "0102030405060708");

    // Count signs page 2 and steps its counter (least significant byte first).
    dlg.SetDlgItemText(kSignature, "C0C1C2C3C4C5");
    dlg.Click(kCount);
    ASSERT_EQ(sink.hint, Msg(MsgId::Counted));
    EXPECT_EQ(text(kPage2Low), "C0C1C2C3C4C5");
    EXPECT_EQ(text(kPage2High), "0100");

    dlg.Click(kDeselect);
    EXPECT_EQ(sink.hint, Msg(MsgId::Deselected));
}

TEST_F(Iso14443bEndToEndTest, Trh1064PanelReadsWritesAndHonoursTheConfigurationByte) {
    using namespace ids::trh1064;
    PutInField("demo-trh1064");
    OpenPort();
    CTrh1064Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    const auto text = [&](int id) { return dlg.GetDlgItemText(id); };
    const auto read = [&](int page) {
        Choose(dlg, kPageList, page);
        dlg.Click(kRead);
    };
    const auto write = [&](int page) {
        Choose(dlg, kPageList, page);
        dlg.Click(kWrite);
    };

    dlg.Click(kSearchCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::CardFound));
    EXPECT_EQ(text(kSerial), "10645A3C0000217E");

    // A blank card: configuration byte 0, every page free.
    for (int page = 0; page < kPages; ++page) {
        read(page);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok)) << page;
    }
    EXPECT_EQ(text(kPage0), "0000000000000000");
    for (int row : kPage1Rows) EXPECT_EQ(text(row), "0000000000000000");
    for (int box : {kPage0FreeWrite, kPage1FreeWrite, kPage2FreeWrite, kPage3FreeRead, kPage3FreeWrite})
        EXPECT_TRUE(dlg.IsChecked(box)) << box;

    dlg.SetDlgItemText(kPage3, "1122334455667788");
    write(3);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    dlg.SetDlgItemText(kPage3, "");
    read(3);
    EXPECT_EQ(text(kPage3), "1122334455667788");

    const char *rows[] = {"A0A1A2A3A4A5A6A7", "A8A9AAABACADAEAF", "B0B1B2B3B4B5B6B7", "B8B9BABBBCBDBEBF",
                          "C0C1C2C3C4C5C6C7"};
    for (int i = 0; i < 5; ++i) dlg.SetDlgItemText(kPage1Rows[i], rows[i]);
    write(1);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    for (int row : kPage1Rows) dlg.SetDlgItemText(row, "");
    read(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(text(kPage1Rows[i]), rows[i]);

    // Bit 3 of the configuration byte takes free writing from page 3.
    dlg.SetDlgItemText(kPage0, "0000000000000008");
    write(0);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    read(0);
    EXPECT_TRUE(dlg.IsChecked(kPage3FreeRead));
    EXPECT_FALSE(dlg.IsChecked(kPage3FreeWrite));

    // Not even after the key check.
    dlg.SetDlgItemText(kKey, "0000000000000000");
    dlg.Click(kAuthenticate);
    ASSERT_EQ(sink.hint, Msg(MsgId::Authenticated));
    dlg.SetDlgItemText(kPage3, "AAAAAAAAAAAAAAAA");
    write(3);
    EXPECT_EQ(sink.hint, ErrorHint(kRefused, "rf_thr1064_write"));
    read(3);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(text(kPage3), "1122334455667788");
}

} // namespace
