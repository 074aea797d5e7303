// The SAM panel on a scripted driver: its three sizes, captions and frames,
// Reset at either baud rate and its failures, Send that leaves the rate
// alone, and the DES calculator's field rules and driver calls.
#include "ui/panels/contact/SamIds.h"
#include "platform/Paths.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/panels/contact/CSamDlg.h"
#include "ui/panels/contact/DesInput.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace testing_support;
using namespace ids::sam;

namespace {

using Names = std::vector<std::string>;
using Args = std::vector<long long>;

const unsigned char kSamAtr[] = {0x3B, 0x6D, 0x00, 0x00, 0x80};

// n hex digits cycling through 0 to F: Digits(16) is "0123456789ABCDEF" and Digits(17) adds a
// trailing "0".
QString Digits(int n) {
    QString text;
    for (int i = 0; i < n; ++i) text += QChar(u"0123456789ABCDEF"[i % 16]);
    return text;
}

class SamPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::SetExecutableDirForTesting(dir.path());
        testing_support::TestContext().SetLanguage(0);
        SetPortOpen(true);
        // Copies the five ATR bytes; the return value comes from rstStatus, as only the handler
        // decides this entry's status.
        drv.on<&CReaderDriver::rf_sam_rst>([this](int, unsigned char *atr, unsigned char *len) {
            std::memcpy(atr, kSamAtr, sizeof kSamAtr);
            *len = sizeof kSamAtr;
            return rstStatus;
        });
        // The scripted DES fills the output with the complement of the data,
        // enough to see which bytes went in and how many came back.
        const auto des = [this](unsigned char *out, const unsigned char *data, int len, const unsigned char *key,
                                int keylen) {
            // Records the data and the key exactly as the panel passed them, with their lengths.
            desData = QByteArray(reinterpret_cast<const char *>(data), len);
            desKey = QByteArray(reinterpret_cast<const char *>(key), keylen);
            for (int i = 0; i < len; ++i) out[i] = static_cast<unsigned char>(~data[i]);
            return desStatus;
        };
        drv.on<&CReaderDriver::des_encrypt>(des);
        drv.on<&CReaderDriver::des_decrypt>(des);
    }
    void TearDown() override {
        dlg.reset();
        testing_support::TestContext().SetLanguage(0);
        SetPortOpen(false);
        platform::SetExecutableDirForTesting(QString());
    }
    void Make(int templateId = kTemplateWide) {
        dlg = std::make_unique<CSamDlg>(templateId);
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
        drv.clearCalls();
    }
    // The entry fails with this status from now on (0: succeeds again).
    void Fail(const std::string &name, int status) {
        if (name == "rf_sam_rst") rstStatus = status;
        else drv.setStatus(name, status);
    }
    // Arguments of the first recorded call with this name, or an empty list when it was not
    // called.
    Args ArgsOf(const std::string &name) const {
        for (const auto &c : drv.calls)
            if (c.name == name) return c.args;
        return {};
    }

    QTemporaryDir dir;
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    int rstStatus = 0; // the reset entry answers through its handler
    QByteArray desData, desKey;
    int desStatus = 0;
    std::unique_ptr<CSamDlg> dlg;
};

TEST_F(SamPanel, EverySizeHasEveryControlTwoFramesAndStartsAt9600WithLimitedKeyAndDataFields) {
    const int controls[] = {kKey1, kKey2, kData, kOutput, kEncrypt, kDecrypt, kBaud9600, kBaud38400, kCommand,
                            kPickCommand, kSend, kReset, kAtr, kResults, kClearResults};
    // The checks run for each of the three templates.
    for (int templateId : {kTemplate800, kTemplateWide, kTemplate640}) {
        SCOPED_TRACE(templateId);
        Make(templateId);
        EXPECT_EQ(dlg->TemplateId(), templateId);
        for (int id : controls) EXPECT_NE(dlg->GetDlgItem(id), nullptr) << id;
        EXPECT_TRUE(dlg->IsChecked(kBaud9600));
        EXPECT_FALSE(dlg->IsChecked(kBaud38400));
        // Each key field accepts at most 8 bytes and the data field at most 64.
        EXPECT_EQ(dlg->Hex(kKey1)->GetByteLimit(), 8);
        EXPECT_EQ(dlg->Hex(kKey2)->GetByteLimit(), 8);
        EXPECT_EQ(dlg->Hex(kData)->GetByteLimit(), 64);
        // One frame each for the DES group and the SAM group, in that order, each with the rect of
        // its hidden box.
        ASSERT_EQ(dlg->GroupFrames().size(), 2u);
        for (int box : {kDesGroup, kSamGroup}) EXPECT_TRUE(dlg->GetDlgItem(box)->isHidden()) << box;
        EXPECT_EQ(dlg->GroupFrames()[0].Rect(), dlg->GetDlgItem(kDesGroup)->geometry());
        EXPECT_EQ(dlg->GroupFrames()[1].Rect(), dlg->GetDlgItem(kSamGroup)->geometry());
        for (const CGroupFrame &f : dlg->GroupFrames()) EXPECT_EQ(f.TextColor(), QColor(0x29, 0x65, 0x84));
        // The scroll height is measured from the SAM group, 50 pixels below its last row.
        EXPECT_EQ(dlg->ScrollHeight(), dlg->GetDlgItem(kSamGroup)->geometry().bottom() + 1 + 50);
    }
    // Widths must grow from the 640 template through the 800 template to the wide one.
    Make(kTemplate640);
    const int narrow = dlg->width();
    Make(kTemplate800);
    const int middle = dlg->width();
    Make(kTemplateWide);
    EXPECT_LT(narrow, middle);
    EXPECT_LT(middle, dlg->width());
}

TEST_F(SamPanel, CaptionsFollowTheLanguage) {
    struct Case {
        int language;
        std::vector<std::pair<int, QString>> texts;
    };
    const Case cases[] = {
        {0, {{kDesGroup, "DES计算"}, {kKeyLabel, "密钥"}, {kDataLabel, "数据"}, {kOutputLabel, "结果"},
             {kEncrypt, "加密"}, {kDecrypt, "解密"}, {kSamGroup, "SAM卡操作"}, {kBaudLabel, "SAM速率"},
             {kCommandLabel, "COS命令"}, {kSend, "发送"}, {kReset, "复位"}, {kAtrLabel, "复位信息"},
             {kResultsLabel, "返回结果"}, {kClearResults, "清除结果"}}},
        {1, {{kDesGroup, "DES"}, {kKeyLabel, "Key"}, {kDataLabel, "InPut"}, {kOutputLabel, "OutPut"},
             {kEncrypt, "Encrypt"}, {kDecrypt, "Decrypt"}, {kSamGroup, "SAM Card"}, {kBaudLabel, "SAM Baud"},
             {kCommandLabel, "COS Command"}, {kSend, "Send"}, {kReset, "Reset"}, {kAtrLabel, "RstInfo"},
             {kResultsLabel, "Answer"}, {kClearResults, "Clear"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        testing_support::TestContext().SetLanguage(c.language);
        Make();
        // Fourteen captions per language, so no control is skipped.
        ASSERT_EQ(c.texts.size(), 14u);
        for (const auto &[id, text] : c.texts) EXPECT_EQ(dlg->GetDlgItemText(id), text) << id;
        EXPECT_EQ(dlg->GroupFrames()[0].Caption(), c.texts[0].second);
        // Index 6 is kSamGroup, whose caption the second frame shows.
        EXPECT_EQ(dlg->GroupFrames()[1].Caption(), c.texts[6].second);
    }
}

TEST_F(SamPanel, ResetStartsTheSamInterfaceAtTheChosenRateThenShowsTheAnswerToReset) {
    struct Case {
        int radio;
        long long selector;
    };
    // The 9600 radio button maps to selector 0 and the 38400 one to selector 1, the second
    // argument of rf_init_sam.
    for (const Case &c : {Case{kBaud9600, 0}, Case{kBaud38400, 1}}) {
        SCOPED_TRACE(c.selector);
        Make();
        dlg->Click(c.radio);
        dlg->Click(kReset);
        // The SAM interface is started at the chosen rate before the reset, in this order.
        EXPECT_EQ(drv.names(), (Names{"rf_init_sam", "rf_sam_rst"}));
        EXPECT_EQ(ArgsOf("rf_init_sam"), (Args{0, c.selector}));
        EXPECT_EQ(dlg->GetDlgItemText(kAtr), "3B6D000080");
        EXPECT_EQ(sink.hint, Msg(MsgId::ResetDone));
        EXPECT_EQ(sink.logNames(), QStringList({"rf_init_sam", "rf_sam_rst"}));
    }
}

TEST_F(SamPanel, ResetFailuresStopAtTheFailedCall) {
    struct Case {
        const char *what;
        bool portOpen;
        const char *failing;
        Names calls;
        QString hint;
        QString atrAfter;
    };
    const QString functionLabel = Msg(MsgId::FunctionLabel);
    // Status 0x1F has no words, so both failure hints carry only "1f". With the port closed the
    // ATR keeps "OLD".
    const Case cases[] = {
        {"port closed", false, nullptr, {}, "Error: " + Msg(MsgId::PortNotOpen), "OLD"},
        {"no SAM interface", true, "rf_init_sam", {"rf_init_sam"}, "Error: 1f" + functionLabel + "rf_init_sam", ""},
        {"SAM mute", true, "rf_sam_rst", {"rf_init_sam", "rf_sam_rst"}, "Error: 1f" + functionLabel + "rf_sam_rst", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Make();
        SetPortOpen(c.portOpen);
        if (c.failing) Fail(c.failing, 0x1F);
        dlg->SetDlgItemText(kAtr, "OLD");
        dlg->Click(kReset);
        EXPECT_EQ(drv.names(), c.calls);
        EXPECT_EQ(sink.hint, c.hint);
        EXPECT_EQ(dlg->GetDlgItemText(kAtr), c.atrAfter);
        if (c.failing) Fail(c.failing, 0);
        SetPortOpen(true);
    }
}

TEST_F(SamPanel, ChangingTheRateWithoutResetLeavesTheSamInterfaceAloneOnSend) {
    Make();
    // The rate changes but no reset follows, so the send must not restart the interface.
    dlg->Click(kBaud38400);
    dlg->SetDlgItemText(kCommand, "0084000008");
    dlg->Click(kSend);
    EXPECT_EQ(drv.names(), Names{"rf_sam_cos"});
    EXPECT_EQ(sink.hint, Msg(MsgId::SendDone));
}

TEST_F(SamPanel, DesFieldRulesGiveTheirMessageOrTheKeyAndDataTheDriverGets) {
    struct Case {
        const char *what;
        QString key1, key2, data;
        std::optional<MsgId> box;
        int keyBytes, dataBytes;
    };
    const QString k16 = Digits(16);
    // Accepted keys are 8 or 16 bytes, with the second key either empty or a full 8 bytes. Data of
    // 8 and 64 bytes is accepted, and an odd last digit is dropped before counting. Twelve bytes
    // are refused even though they are under the limit. When both fields are wrong, the key
    // message wins.
    const Case cases[] = {
        {"single DES key", k16, "", Digits(16), std::nullopt, 8, 8},
        {"two-key triple DES", k16, "FEDCBA9876543210", Digits(16), std::nullopt, 16, 8},
        {"64 data bytes", k16, "", Digits(128), std::nullopt, 8, 64},
        {"odd data digit ignored", k16, "", Digits(17), std::nullopt, 8, 8},
        {"key 15 digits", Digits(15), "", Digits(16), MsgId::DesKeyLength, 0, 0},
        {"no key", "", "", Digits(16), MsgId::DesKeyLength, 0, 0},
        {"second key 15 digits", k16, Digits(15), Digits(16), MsgId::DesKeyLength, 0, 0},
        {"second key one digit", k16, "F", Digits(16), MsgId::DesKeyLength, 0, 0},
        {"12 data bytes", k16, "", Digits(24), MsgId::DesDataLength, 0, 0},
        {"7 data bytes and a digit", k16, "", Digits(15), MsgId::DesDataLength, 0, 0},
        {"no data", k16, "", "", MsgId::DesDataLength, 0, 0},
        {"bad key before bad data", Digits(14), "", Digits(3), MsgId::DesKeyLength, 0, 0},
    };
    Make();
    for (const Case &c : cases) {
        for (int button : {kEncrypt, kDecrypt}) {
            SCOPED_TRACE(std::string(c.what) + (button == kEncrypt ? " encrypt" : " decrypt"));
            host.clear();
            drv.clearCalls();
            dlg->SetDlgItemText(kKey1, c.key1);
            dlg->SetDlgItemText(kKey2, c.key2);
            dlg->SetDlgItemText(kData, c.data);
            // The output is filled beforehand so that refusals can be seen to leave it untouched.
            dlg->SetDlgItemText(kOutput, "EE");
            dlg->Click(button);
            if (c.box) {
                ASSERT_EQ(host.boxes.size(), 1u);
                EXPECT_EQ(host.boxes[0].text, Msg(*c.box));
                EXPECT_EQ(host.boxes[0].caption, "error");
                EXPECT_EQ(host.boxes[0].style, platform::MB_ICONERROR);
                EXPECT_TRUE(drv.calls.empty());
                EXPECT_EQ(dlg->GetDlgItemText(kOutput), "EE") << "the result keeps what it showed";
                continue;
            }
            EXPECT_TRUE(host.boxes.empty());
            EXPECT_EQ(drv.names(), Names{button == kEncrypt ? "des_encrypt" : "des_decrypt"});
            // The driver gets the data length and then the key length, both in bytes.
            EXPECT_EQ(ArgsOf(drv.names()[0]), (Args{c.dataBytes, c.keyBytes}));
            // With two keys, the driver gets them as one key, first followed by second.
            EXPECT_EQ(desKey, QByteArray::fromHex((c.key1 + c.key2).toLatin1()));
            // Only whole bytes of the data are passed: 17 digits become the first 16.
            EXPECT_EQ(desData, QByteArray::fromHex(c.data.left(c.dataBytes * 2).toLatin1()));
            QByteArray complement = desData;
            for (char &b : complement) b = static_cast<char>(~b);
            // The scripted DES complements each byte, and the output field shows the result as
            // uppercase hex.
            EXPECT_EQ(dlg->GetDlgItemText(kOutput), QString::fromLatin1(complement.toHex().toUpper()));
        }
    }
}

TEST_F(SamPanel, DesWorksWithoutAReaderAndTouchesNeitherLogNorHint) {
    Make();
    // DES needs no reader, so a closed port must not block it.
    SetPortOpen(false);
    sink.hint = "before";
    const int clears = sink.clears;
    dlg->SetDlgItemText(kKey1, "133457799BBCDFF1");
    dlg->SetDlgItemText(kData, "0123456789ABCDEF");
    dlg->Click(kEncrypt);
    // The complement of 0123456789ABCDEF: 01 becomes FE and EF becomes 10.
    EXPECT_EQ(dlg->GetDlgItemText(kOutput), "FEDCBA9876543210");
    EXPECT_EQ(sink.hint, "before");
    EXPECT_EQ(sink.clears, clears);
    EXPECT_TRUE(sink.log.empty());
}

TEST_F(SamPanel, ALibraryThatRefusesTheCalculationLeavesTheResultAndSaysSo) {
    Make();
    // Status 3 has words, so the hint carries them in parentheses after the status.
    desStatus = 3;
    dlg->SetDlgItemText(kKey1, "133457799BBCDFF1");
    dlg->SetDlgItemText(kData, "0123456789ABCDEF");
    dlg->SetDlgItemText(kOutput, "EE");
    dlg->Click(kDecrypt);
    EXPECT_EQ(dlg->GetDlgItemText(kOutput), "EE");
    EXPECT_EQ(sink.hint, "Error: 3 (" + Msg(MsgId::StatusBadArgument) + ")" + Msg(MsgId::FunctionLabel) + "des_decrypt");
}

// Keys and data pasted as people write them reach the calculation as the
// bytes they spell; the field checks count hex digits, not characters.
TEST_F(SamPanel, DesKeyAndDataPastedWithSeparatorsAreTheBytesTheySpell) {
    Make();
    const auto paste = [this](int field, const char *text) {
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(dlg->GetDlgItem(field), &ctrlV);
    };
    // Spaces between the bytes are dropped.
    paste(kKey1, "13 34 57 79 9B BC DF F1");
    // The 0x prefixes and colons fall away, leaving the digits 0123456789ABCDEF.
    paste(kKey2, "0x01:0x23:0x45:0x67:0x89:0xAB:0xCD:0xEF");
    paste(kData, "01-23-45-67-89-AB-CD-EF");
    dlg->Click(kEncrypt);
    EXPECT_TRUE(host.boxes.empty());
    // The two pasted keys reach the driver joined, as one 16-byte key.
    EXPECT_EQ(desKey, QByteArray::fromHex("133457799BBCDFF10123456789ABCDEF"));
    EXPECT_EQ(desData, QByteArray::fromHex("0123456789ABCDEF"));
}

TEST(DesInput, FieldsCountHexDigitsNotCharacters) {
    using des_input::Read;
    EXPECT_EQ(Read("01 23 45 67 89 AB CD EF", "", "0011223344556677").key, QByteArray::fromHex("0123456789ABCDEF"));
    EXPECT_FALSE(Read("01 23 45 67 89 AB CD EF", "", "0011223344556677").error.has_value());
    // The spaces raise the character count, but only the 13 digits count toward the key.
    EXPECT_EQ(Read("01 23 45 67 89 AB C", "", "0011223344556677").error, MsgId::DesKeyLength)
        << "19 characters but 13 digits";
    // A second key of blanks counts as empty, so only the first key's 8 bytes remain.
    EXPECT_EQ(Read("0123456789ABCDEF", "  ", "0011223344556677").key.size(), 8) << "a blank second key is empty";
    // A non-empty second key with no hex digits is a wrong key length, not an empty key.
    EXPECT_EQ(Read("0123456789ABCDEF", "zz", "0011223344556677").error, MsgId::DesKeyLength);
    EXPECT_EQ(Read("0123456789ABCDEF", "", "00 11 22 33 44 55 66").error, MsgId::DesDataLength)
        << "20 characters but 7 bytes";
}

TEST(DesInput, WholeBytesDropsAnOddLastDigit) {
    const std::pair<QString, QByteArray> cases[] = {
        {"", {}}, {"A", {}}, {"AB", "\xAB"}, {"ABC", "\xAB"}, {"0123456789ABCDEF0", QByteArray::fromHex("0123456789ABCDEF")}};
    for (const auto &[hex, bytes] : cases) EXPECT_EQ(des_input::WholeBytes(hex), bytes) << hex.toStdString();
}

} // namespace
