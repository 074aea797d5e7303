// The raw transceive test panel on a scripted driver: what is sent, with or
// without the CRC, and the list of responses.
#include "ui/settings/T158_TestIds.h"
#include "ui/settings/CTestDlg.h"

#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using testing_support::RecordingHost;
using testing_support::RecordingSink;
using testing_support::ScriptedDriver;

using namespace ids::test;

namespace {

using Names = std::vector<std::string>;
using Args = std::vector<long long>;

const QString kBefore = QStringLiteral("before");

class TestDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::SetPortOpen(true);
        dlg = std::make_unique<CTestDlg>();
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
        sink.hint = kBefore;
        // The reader answers with the bytes it was sent, reversed, and
        // remembers what it got.
        drv.on<&CReaderDriver::rf_transceive>(
            [this](int, unsigned char, const unsigned char *data, int len, unsigned char *resp, unsigned char *rlen) {
                sent = QByteArray(reinterpret_cast<const char *>(data), len);
                for (int i = 0; i < len; ++i) resp[i] = data[len - 1 - i];
                *rlen = static_cast<unsigned char>(len);
                return 0;
            });
    }
    void TearDown() override {
        dlg.reset();
        testing_support::SetPortOpen(false);
    }
    CResultList *Results() const { return dlg->Item<CResultList>(kResults); }
    QStringList Lines() const {
        QStringList out;
        for (int i = 0; i < Results()->LineCount(); ++i) out << Results()->LineAt(i);
        return out;
    }
    QList<int> SelectedRows() const {
        QList<int> rows;
        for (QListWidgetItem *item : Results()->selectedItems()) rows << Results()->row(item);
        return rows;
    }
    void Send(const char *hex) {
        dlg->SetDlgItemText(kData, hex);
        dlg->Click(kSend);
    }

    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    QByteArray sent;
    std::unique_ptr<CTestDlg> dlg;
};

TEST_F(TestDlgTest, StartsEmptyWithTheCrcOff) {
    EXPECT_FALSE(dlg->IsChecked(kCrc));
    EXPECT_EQ(Results()->LineCount(), 0);
    EXPECT_EQ(dlg->GetDlgItemText(kDataLabel), QStringLiteral("发送数据"));
    EXPECT_EQ(dlg->GetDlgItemText(kResultsLabel), QStringLiteral("返回结果"));
    EXPECT_EQ(dlg->GetDlgItemText(kClear), QStringLiteral("清除结果"));
    EXPECT_EQ(dlg->ScrollHeight(), dlg->height());
}

TEST(TestDlgLanguage, TheEnglishInterfaceShowsEnglishLabels) {
    testing_support::TestContext().SetLanguage(1);
    CTestDlg dlg;
    const bool created = dlg.Create(testing_support::TestContext());
    testing_support::TestContext().SetLanguage(0);
    ASSERT_TRUE(created);
    for (int id : {kDataLabel, kSend, kResultsLabel, kClear}) {
        const QString text = dlg.GetDlgItemText(id);
        EXPECT_FALSE(text.isEmpty()) << id;
        for (QChar c : text) EXPECT_LT(c.unicode(), 0x80) << id << " shows " << text.toStdString();
    }
}

TEST_F(TestDlgTest, SendsTheBytesAndListsTheResponse) {
    Send("26");
    ASSERT_EQ(drv.names(), Names{"rf_transceive"});
    EXPECT_EQ(drv.calls[0].args, (Args{0, 0, 1}));
    EXPECT_EQ(sent, QByteArray("\x26", 1));
    EXPECT_EQ(Lines(), QStringList{"26"});
    EXPECT_EQ(sink.hint, Msg(3));
    EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"rf_transceive", 0}}));

    Send("9320a");
    EXPECT_EQ(sent, QByteArray("\x93\x20\x0a", 3)) << "an odd last digit is a byte of its own";
    EXPECT_EQ(Lines(), (QStringList{"26", "0A2093"}));
    EXPECT_EQ(SelectedRows(), QList<int>{1}) << "the newest response is the only selected line";
}

TEST_F(TestDlgTest, TheCrcBoxChangesOnlyTheFlag) {
    dlg->Click(kCrc);
    Send("3000");
    EXPECT_EQ(drv.calls[0].args, (Args{0, 1, 2}));
    EXPECT_EQ(sent, QByteArray("\x30\x00", 2));
    EXPECT_EQ(Lines(), QStringList{"0030"});
    EXPECT_EQ(dlg->GetDlgItemText(kData), QStringLiteral("3000"));
}

TEST_F(TestDlgTest, AnEmptyResponseIsAnEmptyLine) {
    drv.on<&CReaderDriver::rf_transceive>(
        [](int, unsigned char, const unsigned char *, int, unsigned char *, unsigned char *rlen) {
            *rlen = 0;
            return 0;
        });
    Send("50");
    EXPECT_EQ(Lines(), QStringList{""});
    EXPECT_EQ(sink.hint, Msg(3));
}

TEST_F(TestDlgTest, AFailureLeavesTheListAsItWas) {
    Send("26");
    drv.on<&CReaderDriver::rf_transceive>(
        [](int, unsigned char, const unsigned char *, int, unsigned char *, unsigned char *) { return 0x0A; });
    Send("52");
    EXPECT_EQ(Lines(), QStringList{"26"});
    EXPECT_EQ(sink.hint, QStringLiteral("Error: a (") + Msg(MsgId::StatusNotModelled) + ")" + Msg(4) + "rf_transceive");
    EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"rf_transceive", 0x0A}}));
    EXPECT_EQ(host.beeps.size(), 1u);
}

TEST_F(TestDlgTest, NothingIsSentWithoutDataOrWithThePortClosed) {
    Send("");
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(sink.hint, "") << "an empty field is no error, and the earlier outcome is gone";
    EXPECT_EQ(sink.clears, 1);

    testing_support::SetPortOpen(false);
    Send("26");
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(sink.hint, QStringLiteral("Error: 端口未打开"));
    EXPECT_EQ(Results()->LineCount(), 0);
}

TEST_F(TestDlgTest, ClearEmptiesTheList) {
    Send("26");
    Send("52");
    dlg->Click(kClear);
    EXPECT_EQ(Results()->LineCount(), 0);
    EXPECT_TRUE(drv.names() == (Names{"rf_transceive", "rf_transceive"})) << "clearing talks to no reader";
}

} // namespace
