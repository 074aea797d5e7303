// The hint-line reporters and the device operation rule.
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/StatusWords.h"

#include <gtest/gtest.h>

using testing_support::RecordingHost;
using testing_support::RecordingSink;
using testing_support::ScriptedDriver;

namespace {

struct CallResultCase {
    int status;
    const char *name;
    const char *hint;
    bool beeps;
};

class ReportCallResultTest : public ::testing::TestWithParam<CallResultCase> {};

TEST_P(ReportCallResultTest, ShowsStatusAndNameAndBeepsOnFailure) {
    RecordingHost host;
    RecordingSink sink;
    const CallResultCase &c = GetParam();
    testing_support::TestContext().ReportCallResult(c.status, c.name);
    EXPECT_EQ(sink.hint, QString::fromUtf8(c.hint));
    EXPECT_EQ(host.beeps.size(), c.beeps ? 1u : 0u);
    if (c.beeps) {
        EXPECT_EQ(host.beeps[0], unsigned(platform::MB_ICONQUESTION));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportCallResultTest,
    ::testing::Values(CallResultCase{0x34, "rf_request", "Error: 34 ,函数: rf_request", true},
                      CallResultCase{0, "rf_halt", "操作成功 ,函数: rf_halt", false},
                      CallResultCase{-1, nullptr, "Error: ffffffff", true},
                      CallResultCase{0, nullptr, "操作成功", false},
                      CallResultCase{0x1a2b, "rf_M1_read", "Error: 1a2b ,函数: rf_M1_read", true}));

TEST(ReportingTest, EnglishColumnChangesOnlyTheTableTexts) {
    RecordingHost host;
    RecordingSink sink;
    testing_support::TestContext().SetLanguage(1);
    testing_support::TestContext().ReportCallResult(0x34, "rf_request");
    const QString english = sink.hint;
    testing_support::TestContext().ReportErrorText(Msg(5));
    const QString portClosed = sink.hint;
    testing_support::TestContext().SetLanguage(0);
    EXPECT_EQ(english, "Error: 34 ,function: rf_request");
    EXPECT_EQ(portClosed, "Error: Port is not open");
}

TEST(ReportingTest, ErrorTextBeepsStatusTextDoesNot) {
    RecordingHost host;
    RecordingSink sink;
    testing_support::TestContext().ReportStatusText("读卡操作成功");
    EXPECT_EQ(sink.hint, "读卡操作成功");
    EXPECT_TRUE(host.beeps.empty());
    testing_support::TestContext().ReportErrorText("端口未打开");
    EXPECT_EQ(sink.hint, "Error: 端口未打开");
    EXPECT_EQ(host.beeps.size(), 1u);
}

TEST(DeviceOpTest, ClosedPortRefusesWithM5AndLeavesTheLogEmpty) {
    RecordingHost host;
    RecordingSink sink;
    sink.AddLogLine("left over", 0);
    testing_support::SetPortOpen(false);
    DeviceOp op(testing_support::TestContext());
    EXPECT_FALSE(op.started());
    EXPECT_TRUE(sink.log.empty());
    EXPECT_EQ(sink.hint, "Error: 端口未打开");
    EXPECT_EQ(host.beeps.size(), 1u);
}

TEST(DeviceOpTest, LogsEveryCallAndReportsTheFirstFailure) {
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    drv.setStatus("rf_anticoll", 3);
    testing_support::SetPortOpen(true);
    DeviceOp op(testing_support::TestContext());
    ASSERT_TRUE(op.started());
    uint16_t atq = 0;
    unsigned char serial[256] = {}, length = 0;
    EXPECT_TRUE(op.call<&CReaderDriver::rf_request>(kDev, 0x52, &atq));
    EXPECT_FALSE(op.call<&CReaderDriver::rf_anticoll>(kDev, 4, serial, &length));
    EXPECT_EQ(sink.hint, "Error: 3 (参数错误, 请检查输入的长度和数值) ,函数: rf_anticoll");
    ASSERT_EQ(sink.log.size(), 2u);
    EXPECT_EQ(sink.log[1], std::make_pair(QString("rf_anticoll"), 3));
    testing_support::SetPortOpen(false);
}

TEST(DeviceOpTest, UnloggedFailureIsReportedButNotListed) {
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    drv.setStatus("rf_M1_write", 9);
    DeviceOp op(testing_support::TestContext(), DeviceOp::NoPortCheck);
    ASSERT_TRUE(op.started());
    const unsigned char block[16] = {};
    EXPECT_FALSE(op.call<&CReaderDriver::rf_M1_write>(CallLog::OnSuccess, kDev, 4, block));
    EXPECT_TRUE(sink.log.empty());
    EXPECT_EQ(sink.hint, "Error: 9 (该块不是钱包格式, 请先初始化钱包) ,函数: rf_M1_write");
    op.succeed(MsgId::WriteDone);
    EXPECT_EQ(sink.hint, "写卡操作成功");
}

TEST(DeviceOpTest, SecondOperationClearsTheFirstOnesLines) {
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    testing_support::SetPortOpen(true);
    {
        DeviceOp first(testing_support::TestContext());
        first.call<&CReaderDriver::rf_halt>(kDev);
    }
    DeviceOp second(testing_support::TestContext());
    EXPECT_TRUE(sink.log.empty());
    uint16_t atq = 0;
    second.call<&CReaderDriver::rf_request>(kDev, 0x52, &atq);
    EXPECT_EQ(sink.logNames(), QStringList{"rf_request"});
    testing_support::SetPortOpen(false);
}

// The statuses the reader defines come with what they mean and what to do,
// in both languages; other statuses keep the bare code.
TEST(ReportingTest, StatusesTheReaderDefinesAreShownInWordsAfterTheCode) {
    RecordingHost host;
    RecordingSink sink;
    struct Case {
        int language;
        int status;
        const char *hint;
    };
    const Case cases[] = {
        {0, 0x04, "Error: 4 (无卡, 请将卡放到读写器上) ,函数: rf_request"},
        {1, 0x04, "Error: 4 (no card: put a card on the reader) ,function: rf_request"},
        {0, 0x07, "Error: 7 (密钥错误, 卡拒绝了该密钥) ,函数: rf_request"},
        {1, 0x07, "Error: 7 (wrong key: the card refused the key) ,function: rf_request"},
        {0, 0x0C, "Error: c (端口被其他程序占用, 请关闭该程序或选择其他端口) ,函数: rf_request"},
        {1, 0x0C, "Error: c (another program holds the port: close it or choose another port) ,function: rf_request"},
        {1, 0x02, "Error: 2 (no reader answers: check the port, the baud rate and the cable) ,function: rf_request"},
        {1, 0x0D, "Error: d (the bench may only be read by this user: nothing was changed) ,function: rf_request"},
        {0, 0x0E, "Error: e (此读卡器不支持该操作) ,函数: rf_request"},
        {1, 0x0E, "Error: e (This reader does not support this operation) ,function: rf_request"},
        {1, 0x0F, "Error: f (the PC/SC service is not running: start pcscd) ,function: rf_request"},
        {1, 0x16, "Error: 16 ,function: rf_request"},
        {1, 0x104, "Error: 104 ,function: rf_request"},
    };
    for (const Case &c : cases) {
        testing_support::TestContext().SetLanguage(c.language);
        testing_support::TestContext().ReportCallResult(c.status, "rf_request");
        EXPECT_EQ(sink.hint, QString::fromUtf8(c.hint));
    }
    testing_support::TestContext().SetLanguage(0);
    for (int status = 1; status <= 0x15; ++status) EXPECT_FALSE(StatusWords(status).isEmpty()) << status;
}

// An operation starts from a blank hint, so an earlier success never stands
// beside a later failure; a failure whose log line was its only trace is
// reported when the operation ends without another outcome.
TEST(DeviceOpTest, StartsWithABlankHintAndEndsWithAFailureNeverALeftOverSuccess) {
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    testing_support::SetPortOpen(true);
    drv.setStatus("rf_halt", 7);
    sink.hint = Msg(MsgId::ReadDone);
    {
        DeviceOp op(testing_support::TestContext());
        EXPECT_EQ(sink.hint, "");
        EXPECT_FALSE(op.call<&CReaderDriver::rf_halt>(CallLog::LogOnly, kDev));
        EXPECT_EQ(sink.hint, "") << "not yet: the operation may go on";
    }
    EXPECT_EQ(sink.hint, "Error: 7 (" + Msg(MsgId::StatusAuthFailed) + ")" + Msg(MsgId::FunctionLabel) +
                             "rf_halt");
    {
        DeviceOp op(testing_support::TestContext());
        op.call<&CReaderDriver::rf_halt>(CallLog::LogOnly, kDev);
        op.succeed(MsgId::ReadDone); // the panel went on and succeeded after all
    }
    EXPECT_EQ(sink.hint, Msg(MsgId::ReadDone));
    {
        DeviceOp op(testing_support::TestContext());
        op.call<&CReaderDriver::rf_halt>(CallLog::LogOnly, kDev);
        testing_support::TestContext().ReportRefusedInput(nullptr, Msg(MsgId::KeyLength));
    }
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::KeyLength)) << "the later outcome stands";
    testing_support::SetPortOpen(false);
}

} // namespace
