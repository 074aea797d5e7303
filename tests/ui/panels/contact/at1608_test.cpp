// The AT88SC1608 panel on a scripted driver: the calls of every button with
// the arguments the driver's signatures take, the field checks, the password
// sets, the authentication challenge, the partial configuration read, the
// edited ranges, and the frames and labels drawn around the views.
#include "support/HexViewRows.h"
#include "support/HexViewTyping.h"
#include "ui/panels/contact/T151_At1608Ids.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/panels/contact/At1608Logic.h"
#include "ui/panels/contact/CAt1608Dlg.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/StatusWords.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;
using namespace ids::at1608;

namespace {

using Names = std::vector<std::string>;
using Args = std::vector<long long>;

// The reference values of the cipher for a blank card's Ci and this Gc and Q0.
const QByteArray kRefCi = QByteArray::fromHex("FFFFFFFFFFFFFFFF");
const QByteArray kRefGc = QByteArray::fromHex("4F794A463FF81D81");
const QByteArray kRefQ0 = QByteArray::fromHex("1234567812345678");
const QByteArray kRefQ1 = QByteArray::fromHex("88C9D4466A501A87");
// The published new cryptogram a genuine card writes in place of Ci.
const QByteArray kRefNextCi = QByteArray::fromHex("DEC2EE1B1C9276E9");

// "Error: %x", the words of a status the driver defines, M4 and the name.
QString Failure(int status, const char *name) {
    const QString words = StatusWords(status);
    return QStringLiteral("Error: %1").arg(status, 0, 16) + (words.isEmpty() ? QString() : " (" + words + ")") +
           Msg(MsgId::FunctionLabel) + name;
}

class At1608Panel : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestContext().SetLanguage(0);
        SetPortOpen(true);
        drv.on<&CReaderDriver::AT1608_Read>([this](int, int address, int length, unsigned char zone,
                                                   unsigned char *data) {
            const QByteArray &memory = zone == 8 ? config : user;
            std::memcpy(data, memory.constData() + address, length);
            return 0;
        });
        drv.on<&CReaderDriver::AT1608_Write>([this](int, int, int length, const unsigned char *data, unsigned char) {
            written = QByteArray(reinterpret_cast<const char *>(data), length);
            return 0;
        });
        drv.on<&CReaderDriver::AT1608_VerifyPassword>([this](int, unsigned char, const unsigned char *password) {
            verified = QByteArray(reinterpret_cast<const char *>(password), 3);
            return 0;
        });
        drv.on<&CReaderDriver::AT1608_Authenticate>([this](int, const unsigned char *q0q1, const unsigned char *q1) {
            sentQ0Q1 = QByteArray(reinterpret_cast<const char *>(q0q1), 16);
            sentQ1 = QByteArray(reinterpret_cast<const char *>(q1), 8);
            return 0;
        });
        dlg = std::make_unique<CAt1608Dlg>();
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
        drv.clearCalls();
    }
    void TearDown() override {
        dlg.reset();
        SetPortOpen(false);
    }
    CHexView &View(int id) { return *dlg->Item<CHexView>(id); }
    void Type(int id, const QString &text) { dlg->SetDlgItemText(id, text); }
    void ChooseSet(const QString &text) {
        const int index = dlg->Combo(kPasswordSetList)->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        dlg->SelectAndNotify(kPasswordSetList, index);
    }
    Args ArgsOf(const std::string &name, int n = 0) const {
        for (const auto &c : drv.calls)
            if (c.name == name && n-- == 0) return c.args;
        return {};
    }
    // A card whose Ci at 28h is the reference Ci until it accepts an
    // authentication, and `after` from then on; Gc and Q0 typed.
    void CardMovesCiTo(const QByteArray &after) {
        cardCi = kRefCi;
        drv.on<&CReaderDriver::AT1608_Read>([this](int, int, int length, unsigned char, unsigned char *data) {
            std::memcpy(data, cardCi.constData(), length);
            return 0;
        });
        drv.on<&CReaderDriver::AT1608_Authenticate>([this, after](int, const unsigned char *q0q1, const unsigned char *q1) {
            sentQ0Q1 = QByteArray(reinterpret_cast<const char *>(q0q1), 16);
            sentQ1 = QByteArray(reinterpret_cast<const char *>(q1), 8);
            cardCi = after;
            return 0;
        });
        Type(kGc, QString::fromLatin1(kRefGc.toHex()));
        Type(kQ0, QString::fromLatin1(kRefQ0.toHex()));
        drv.clearCalls();
    }

    QByteArray cardCi;
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    QByteArray config = Pattern(128, 1);
    QByteArray user = Pattern(256, 2);
    QByteArray written, verified, sentQ0Q1, sentQ1;
    std::unique_ptr<CAt1608Dlg> dlg;
};

TEST_F(At1608Panel, StartsWithZeroedViewsListsAndFieldLimits) {
    EXPECT_EQ(ViewBytes(View(kConfigView)), QByteArray(128, '\0'));
    EXPECT_EQ(ViewBytes(View(kUserView)), QByteArray(256, '\0'));
    EXPECT_EQ(View(kConfigView).Image().RowsPerPage(), 8);
    EXPECT_EQ(View(kUserView).Image().RowsPerPage(), 16);
    EXPECT_FALSE(View(kConfigView).IsBold());
    EXPECT_FALSE(View(kUserView).IsBold());
    struct Limit {
        int id, bytes;
    };
    for (Limit l : {Limit{kGc, 8}, Limit{kQ0, 8}, Limit{kSecureCode, 3}, Limit{kPassword, 3}})
        EXPECT_EQ(dlg->Hex(l.id)->GetByteLimit(), l.bytes) << l.id;
    EXPECT_TRUE(dlg->Hex(kFuse)->IsLocked());
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(dlg->Hex(kFuse), &digit);
    EXPECT_EQ(dlg->GetDlgItemText(kFuse), "") << "the fuse field takes no typing";

    QComboBox *zones = dlg->Combo(kZoneList);
    ASSERT_EQ(zones->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(zones->itemText(i), QString::number(i));
        EXPECT_EQ(zones->itemData(i).toInt(), i);
    }
    EXPECT_EQ(zones->currentIndex(), 0);
}

TEST_F(At1608Panel, PasswordSetsListWriteThenReadWithTheirIndexes) {
    struct Item {
        const char *text;
        int data;
    };
    const Item items[] = {{"W0", 0}, {"R0", 8},  {"W1", 1}, {"R1", 9},  {"W2", 2}, {"R2", 10},
                          {"W3", 3}, {"R3", 11}, {"W4", 4}, {"R4", 12}, {"W5", 5}, {"R5", 13},
                          {"W6", 6}, {"R6", 14}, {"W7", 7}, {"R7", 15}};
    QComboBox *sets = dlg->Combo(kPasswordSetList);
    ASSERT_EQ(sets->count(), 16);
    EXPECT_EQ(sets->currentText(), "W0");
    Type(kPassword, "A1B2C3");
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(items[i].text);
        EXPECT_EQ(sets->itemText(i), items[i].text);
        EXPECT_EQ(sets->itemData(i).toInt(), items[i].data);
        ChooseSet(items[i].text);
        drv.clearCalls();
        dlg->Click(kReadUser);
        EXPECT_EQ(ArgsOf("AT1608_VerifyPassword"), (Args{0, items[i].data}));
        EXPECT_EQ(verified, QByteArray::fromHex("A1B2C3"));
    }
}

TEST_F(At1608Panel, CaptionsFollowTheLanguageAndTheGroupsAreDrawnFrames) {
    struct Case {
        int language;
        std::vector<QString> texts;
        QStringList frames; // fuses, authentication, reset
    };
    // Buttons, then the labels of the zones and fields: none stays English
    // in the Chinese interface.
    const int controls[] = {kReset, kReadFuse, kBlowFuse, kAuthenticate, kReadConfig, kReadUser, kWriteConfig, kWriteUser,
                            kConfigLabel, kSecureCodeLabel, kUserLabel, kZoneLabel, kPasswordLabel};
    const Case cases[] = {
        {0, {"复位", "读取", "熔断", "验证", "读卡", "读卡", "写卡", "写卡", "配置区", "安全码", "用户区", "区", "密码"},
         {"熔丝", "认证", "复位"}},
        {1, {"Reset", "Read", "Fuse", "Authenticate", "Read", "Read", "Write", "Write", "Configuration Zone",
             "Secure code", "User Zone", "Zone", "Password"},
         {"Fuses", "Authentication", "Reset"}},
    };
    for (const Case &c : cases) {
        testing_support::TestContext().SetLanguage(c.language);
        CAt1608Dlg panel;
        ASSERT_TRUE(panel.Create(testing_support::TestContext()));
        for (size_t i = 0; i < std::size(controls); ++i) EXPECT_EQ(panel.GetDlgItemText(controls[i]), c.texts[i]);
        ASSERT_EQ(panel.GroupFrames().size(), 3u);
        EXPECT_EQ(panel.GroupFrames()[0].Caption(), c.frames[0]);
        EXPECT_EQ(panel.GroupFrames()[1].Caption(), c.frames[1]);
        EXPECT_EQ(panel.GroupFrames()[2].Caption(), c.frames[2]);
        for (int id : {kFuseGroup, kAuthGroup, kResetGroup}) EXPECT_TRUE(panel.GetDlgItem(id)->isHidden());
    }
    testing_support::TestContext().SetLanguage(0);
}

TEST_F(At1608Panel, LayoutCentresTheBlockAndMovesTheFramesWithIt) {
    dlg->resize(1400, 900);
    dlg->LayoutForScreen(1400);
    const int left = dlg->GetDlgItem(kResetGroup)->geometry().left();
    const int right = dlg->GetDlgItem(kPasswordSetList)->geometry().right();
    EXPECT_NEAR(left, 1400 - 1 - right, 1);
    ASSERT_EQ(dlg->GroupFrames().size(), 3u);
    EXPECT_EQ(dlg->GroupFrames()[2].Rect(), dlg->GetDlgItem(kResetGroup)->geometry());
    EXPECT_EQ(dlg->ScrollHeight(), dlg->GetDlgItem(kWriteUser)->geometry().bottom() + 1 + 50);
}

TEST_F(At1608Panel, LabelsOfBothViews) {
    struct Case {
        int view, rows;
        QString lastRow;
    };
    dlg->show(); // the views lay their rows out once they are on screen
    QApplication::processEvents();
    for (Case c : {Case{kConfigView, 8, "70"}, Case{kUserView, 16, "F0"}}) {
        const HexViewLabelLayout layout = dlg->LabelLayout(c.view);
        const auto labels = HexViewLabels(layout);
        ASSERT_EQ(labels.size(), static_cast<size_t>(16 + c.rows));
        const QRect v = View(c.view).geometry();
        const int columnWidth = (v.width() - 3) / 16;
        EXPECT_EQ(labels[0].text, "00");
        EXPECT_EQ(labels[10].text, "0A");
        EXPECT_EQ(labels[10].rect, QRect(v.left() + 3 + 10 * columnWidth, v.top() - 20, columnWidth, 20));
        EXPECT_EQ(labels[16].text, "00");
        EXPECT_EQ(labels[17].text, "10");
        EXPECT_EQ(labels.back().text, c.lastRow);
        EXPECT_EQ(labels.back().rect.left(), v.left() - 20);
        EXPECT_EQ(labels.back().rect.width(), 20);
        // Each address sits on the row it names, where the view shows it.
        for (int row = 0; row < c.rows; ++row) {
            const int middle = View(c.view).viewport()->mapTo(dlg.get(), PointOnRow(View(c.view), row)).y();
            EXPECT_TRUE(labels[16 + row].rect.top() <= middle && middle <= labels[16 + row].rect.bottom()) << row;
            EXPECT_EQ(labels[16 + row].text.toInt(nullptr, 16), ByteShownOnRow(View(c.view), row)) << row;
        }
    }
}

TEST_F(At1608Panel, ResetShowsFourBytesOfTheAnswerAndTheFuseReadsAndBlowsAfterTheQuestion) {
    drv.on<&CReaderDriver::AT1608_Rst>([](int, unsigned char *atr) {
        std::memcpy(atr, "\x2C\xAA\x55\xA0\x11\x22", 6);
        return 0;
    });
    dlg->Click(kReset);
    EXPECT_EQ(drv.names(), (Names{"OpenCard", "AT1608_Rst"}));
    EXPECT_EQ(dlg->GetDlgItemText(kAnswerToReset), "2CAA55A0");
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));

    drv.on<&CReaderDriver::AT1608_ReadFuse1>([](int, unsigned char *fuse) {
        *fuse = 0x07;
        return 0;
    });
    drv.clearCalls();
    dlg->Click(kReadFuse);
    EXPECT_EQ(drv.names(), (Names{"AT1608_ReadFuse1"}));
    EXPECT_EQ(dlg->GetDlgItemText(kFuse), "07");

    drv.clearCalls();
    dlg->Click(kBlowFuse);
    EXPECT_EQ(drv.names(), (Names{"AT1608_WriteFuse1"}));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Msg(MsgId::FuseQuestion));
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
}

// Blowing the fuse cannot be undone: the question says what becomes
// permanent, Cancel sends nothing, and a blow the card refuses says that
// the secure code must be verified first, in either language.
TEST_F(At1608Panel, BlowingTheFuseAsksFirstAndARefusalSaysToVerifyTheSecureCode) {
    for (int language : {0, 1}) {
        testing_support::TestContext().SetLanguage(language);
        host.boxes.clear();
        host.answers = {platform::IDCANCEL};
        drv.clearCalls();
        sink.hint.clear();
        dlg->Click(kBlowFuse);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].caption, "Warning");
        EXPECT_EQ(host.boxes[0].style, static_cast<unsigned>(platform::MB_OKCANCEL | platform::MB_ICONQUESTION));
        EXPECT_TRUE(host.boxes[0].text.contains(language == 0 ? QStringLiteral("不能恢复") : QStringLiteral("cannot be undone")))
            << host.boxes[0].text.toStdString();
        EXPECT_TRUE(drv.calls.empty());

        drv.on<&CReaderDriver::AT1608_WriteFuse1>([](int) { return 0x0B; });
        dlg->Click(kBlowFuse);
        EXPECT_EQ(drv.names(), (Names{"AT1608_WriteFuse1"}));
        EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::FuseNeedsSecureCode));
        EXPECT_TRUE(sink.hint.contains(language == 0 ? QStringLiteral("安全码") : QStringLiteral("secure code")));
    }
    testing_support::TestContext().SetLanguage(0);
}

TEST_F(At1608Panel, AClosedPortSendsNothingButTheFuseFieldIsEmptiedFirst) {
    dlg->SetDlgItemText(kFuse, "07");
    SetPortOpen(false);
    for (int button : {kReset, kReadFuse, kBlowFuse, kAuthenticate, kReadConfig, kWriteConfig, kReadUser, kWriteUser}) {
        sink.hint.clear();
        dlg->Click(button);
        EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen)) << button;
    }
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(dlg->GetDlgItemText(kFuse), "");
}

TEST_F(At1608Panel, AuthenticationReadsCiAndSendsTheChallengeOfTheCardsCipher) {
    CardMovesCiTo(kRefNextCi); // a genuine card
    dlg->Click(kAuthenticate);
    EXPECT_EQ(drv.names(), (Names{"AT1608_Read", "AT1608_Authenticate", "AT1608_Read"}));
    EXPECT_EQ(ArgsOf("AT1608_Read"), (Args{0, 0x28, 8, 8}));
    EXPECT_EQ(ArgsOf("AT1608_Read", 1), (Args{0, 0x28, 8, 8})) << "Ci read back";
    EXPECT_EQ(sentQ0Q1, kRefQ0 + kRefQ1);
    EXPECT_EQ(sentQ1, kRefQ1);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(at1608::HostChallenge(kRefCi, kRefGc, kRefQ0), kRefQ1);

    drv.on<&CReaderDriver::AT1608_Authenticate>([](int, const unsigned char *, const unsigned char *) { return 0x0A; });
    drv.clearCalls();
    dlg->Click(kAuthenticate);
    EXPECT_EQ(sink.hint, Failure(0x0A, "AT1608_Authenticate"));
    EXPECT_EQ(drv.names(), (Names{"AT1608_Read", "AT1608_Authenticate"})) << "no check after a refusal";
}

// The host's check of the card: a card that takes Q1 but then holds any Ci
// other than the cipher's next one (kept as it was, one bit off, zeros) is
// reported as a failure, not passed as OK.
TEST_F(At1608Panel, ACardWhoseNewCryptogramDoesNotFollowIsReported) {
    const QByteArray wrongCis[] = {kRefCi, QByteArray::fromHex("DEC2EE1B1C9276E8"), QByteArray(8, '\0')};
    for (const QByteArray &after : wrongCis) {
        SCOPED_TRACE(after.toHex().toStdString());
        CardMovesCiTo(after);
        host.beeps.clear();
        dlg->Click(kAuthenticate);
        EXPECT_EQ(drv.names(), (Names{"AT1608_Read", "AT1608_Authenticate", "AT1608_Read"}));
        EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::CryptogramDoesNotFollow));
        EXPECT_FALSE(host.beeps.empty()) << "reported as a failure";
    }
    // Its read back failing is reported as that read.
    int reads = 0;
    drv.on<&CReaderDriver::AT1608_Read>([&reads](int, int, int length, unsigned char, unsigned char *data) {
        std::memset(data, 0xFF, length);
        return ++reads == 2 ? 0x04 : 0;
    });
    drv.on<&CReaderDriver::AT1608_Authenticate>([](int, const unsigned char *, const unsigned char *) { return 0; });
    dlg->Click(kAuthenticate);
    EXPECT_EQ(sink.hint, Failure(0x04, "AT1608_Read"));
}

TEST_F(At1608Panel, ShortOrHalfTypedFieldsGiveTheirBoxAndSendNothing) {
    struct Case {
        int button;
        QString gc, q0, secure, password;
        MsgId message;
    };
    const QString eight = "0102030405060708", seven = "01020304050607";
    const Case cases[] = {
        {kAuthenticate, seven, eight, "", "", MsgId::Gc8Bytes},
        {kAuthenticate, eight, seven, "", "", MsgId::Q08Bytes},
        {kAuthenticate, "", "", "", "", MsgId::Gc8Bytes},
        {kReadConfig, "", "", "FFFF", "", MsgId::ConfigKey3Bytes},
        {kWriteConfig, "", "", "", "", MsgId::ConfigKey3Bytes},
        {kReadUser, "", "", "FFFFFF", "FFFF", MsgId::ConfigKey3Bytes},
        {kWriteUser, "", "", "FFFFFF", "FF", MsgId::ConfigKey3Bytes},
        // Every wrong code or authentication costs one of the card's eight
        // attempts: an odd digit count is refused with its own box, never
        // read with its last digit as a byte ("FFFFF" is not FF FF 0F).
        {kAuthenticate, "010203040506070", eight, "", "", MsgId::HalfByte},
        {kAuthenticate, eight, "123456781234567", "", "", MsgId::HalfByte},
        {kReadConfig, "", "", "FFFFF", "", MsgId::HalfByte},
        {kWriteConfig, "", "", "FFFFF", "", MsgId::HalfByte},
        {kReadUser, "", "", "", "12345", MsgId::HalfByte},
        {kWriteUser, "", "", "", "12345", MsgId::HalfByte},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        Type(kGc, c.gc);
        Type(kQ0, c.q0);
        Type(kSecureCode, c.secure);
        Type(kPassword, c.password);
        host.boxes.clear();
        drv.clearCalls();
        dlg->Click(c.button);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, Msg(c.message));
        EXPECT_EQ(host.boxes[0].caption, "Error");
        EXPECT_EQ(host.boxes[0].style, static_cast<unsigned>(platform::MB_OK | platform::MB_ICONERROR));
        EXPECT_TRUE(drv.calls.empty());
    }
    // Nine bytes cannot be typed into Gc: the field stops at eight.
    Type(kGc, "010203040506070809");
    EXPECT_EQ(dlg->Hex(kGc)->GetBytes().size(), 8);
}

TEST_F(At1608Panel, ConfigurationReadVerifiesTheSecureCodeAndReadsSixteenBlocks) {
    Type(kSecureCode, "DDEEFF");
    TypeAt(View(kConfigView), 4, "AB");
    dlg->Click(kReadConfig);
    ASSERT_EQ(drv.calls.size(), 17u);
    EXPECT_EQ(ArgsOf("AT1608_VerifyPassword"), (Args{0, 7}));
    EXPECT_EQ(verified, QByteArray::fromHex("DDEEFF"));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(ArgsOf("AT1608_Read", k), (Args{0, 8 * k, 8, 8}));
    EXPECT_EQ(ViewBytes(View(kConfigView)), config);
    EXPECT_TRUE(View(kConfigView).GetModifiedBytes().isEmpty());
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(sink.log.size(), 17u);
}

TEST_F(At1608Panel, UnreadableConfigurationBlocksShowAsZerosAndTheReadIsReportedAsFailed) {
    Type(kSecureCode, "FFFFFF");
    int reads = 0;
    drv.on<&CReaderDriver::AT1608_Read>([&](int, int address, int length, unsigned char, unsigned char *data) {
        if (reads++ == 3) return 0x05;
        std::memcpy(data, config.constData() + address, length);
        return 0;
    });
    dlg->Click(kReadConfig);
    EXPECT_EQ(reads, 16) << "the loop goes on past the failed block";
    QByteArray expected = config;
    expected.replace(24, 8, QByteArray(8, '\0'));
    EXPECT_EQ(ViewBytes(View(kConfigView)), expected);
    EXPECT_EQ(sink.hint, Failure(5, "AT1608_Read")) << "not the success message";
    EXPECT_EQ(sink.log[4], (std::pair<QString, int>{"AT1608_Read", 5}));
}

TEST_F(At1608Panel, AFailedPasswordStopsEveryReadAndWrite) {
    drv.on<&CReaderDriver::AT1608_VerifyPassword>([](int, unsigned char, const unsigned char *) { return 0x0F; });
    Type(kSecureCode, "FFFFFF");
    Type(kPassword, "FFFFFF");
    for (int button : {kReadConfig, kWriteConfig, kReadUser, kWriteUser}) {
        drv.clearCalls();
        dlg->Click(button);
        EXPECT_EQ(drv.names(), (Names{"AT1608_VerifyPassword"})) << button;
        EXPECT_EQ(sink.hint, Failure(0x0F, "AT1608_VerifyPassword"));
    }
}

// Every edited byte is written, in as many calls as the card needs: at
// most eight bytes of the configuration zone per call, none running past
// the end of a 16-byte page.
TEST_F(At1608Panel, ConfigurationWriteWritesEveryEditedByteThenForgetsTheRange) {
    Type(kSecureCode, "FFFFFF");
    std::vector<std::pair<Args, QByteArray>> writes;
    drv.on<&CReaderDriver::AT1608_Write>([&](int, int address, int length, const unsigned char *data, unsigned char zone) {
        writes.push_back({{address, length, zone}, QByteArray(reinterpret_cast<const char *>(data), length)});
        return 0;
    });
    const QByteArray edit = QByteArray::fromHex("A0A1A2A3A4A5A6A7A8A9");
    TypeAt(View(kConfigView), 0x12, QString::fromLatin1(edit.toHex()));
    dlg->Click(kWriteConfig);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].first, (Args{0x12, 8, 8}));
    EXPECT_EQ(writes[0].second, edit.left(8));
    EXPECT_EQ(writes[1].first, (Args{0x1A, 2, 8}));
    EXPECT_EQ(writes[1].second, edit.mid(8));
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));

    drv.clearCalls();
    dlg->Click(kWriteConfig);
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::NoChangedDataAgain));
    EXPECT_EQ(drv.names(), (Names{"AT1608_VerifyPassword"}));
}

// A write that stops part way says exactly which bytes reached the card and
// which did not, and keeps the edits for another try.
TEST_F(At1608Panel, AWriteThatStopsPartWaySaysWhatWasAndWasNotWritten) {
    Type(kSecureCode, "FFFFFF");
    int calls = 0;
    drv.on<&CReaderDriver::AT1608_Write>([&](int, int, int, const unsigned char *, unsigned char) {
        return ++calls == 2 ? 0x0B : 0;
    });
    TypeAt(View(kConfigView), 0x12, "A0A1A2A3A4A5A6A7A8A9");
    dlg->Click(kWriteConfig);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::Written) + "12h-19h; " + Msg(MsgId::NotWritten) + "1Ah-1Bh");
    EXPECT_EQ(View(kConfigView).GetModifiedBytes(), QByteArray::fromHex("A0A1A2A3A4A5A6A7A8A9"));
}

TEST_F(At1608Panel, UserZoneReadAndWriteUseTheChosenZoneAndSet) {
    Type(kPassword, "123456");
    dlg->SelectAndNotify(kZoneList, 5);
    ChooseSet("R3");
    dlg->Click(kReadUser);
    EXPECT_EQ(drv.names(), (Names{"AT1608_VerifyPassword", "AT1608_Read"}));
    EXPECT_EQ(ArgsOf("AT1608_VerifyPassword"), (Args{0, 11}));
    EXPECT_EQ(ArgsOf("AT1608_Read"), (Args{0, 0, 256, 5}));
    EXPECT_EQ(ViewBytes(View(kUserView)), user);

    ChooseSet("W3");
    TypeAt(View(kUserView), 0xFF, "5A");
    drv.clearCalls();
    dlg->Click(kWriteUser);
    EXPECT_EQ(ArgsOf("AT1608_VerifyPassword"), (Args{0, 3}));
    EXPECT_EQ(ArgsOf("AT1608_Write"), (Args{0, 0xFF, 1, 5}));
    EXPECT_EQ(written, QByteArray::fromHex("5A"));
    EXPECT_TRUE(View(kUserView).GetModifiedBytes().isEmpty());

    // A whole zone edited goes page by page: sixteen calls of 16 bytes,
    // since the card wraps a longer write back to the start of its page.
    const QByteArray zone = Pattern(256, 0x33);
    QByteArray all;
    drv.on<&CReaderDriver::AT1608_Write>([&](int, int address, int length, const unsigned char *data, unsigned char) {
        EXPECT_EQ(address, all.size());
        EXPECT_EQ(length, 16);
        all.append(reinterpret_cast<const char *>(data), length);
        return 0;
    });
    TypeAt(View(kUserView), 0, QString::fromLatin1(zone.toHex()));
    drv.clearCalls();
    dlg->Click(kWriteUser);
    EXPECT_EQ(ArgsOf("AT1608_Write", 15), (Args{0, 0xF0, 16, 5}));
    EXPECT_EQ(all, zone);
}

TEST_F(At1608Panel, AFailedUserReadShowsZerosAndAFailedWriteKeepsTheEdits) {
    Type(kPassword, "123456");
    dlg->Click(kReadUser);
    ASSERT_EQ(ViewBytes(View(kUserView)), user);
    drv.on<&CReaderDriver::AT1608_Read>([](int, int, int, unsigned char, unsigned char *) { return 0x04; });
    dlg->Click(kReadUser);
    EXPECT_EQ(ViewBytes(View(kUserView)), QByteArray(256, '\0'));
    EXPECT_EQ(sink.hint, Failure(4, "AT1608_Read"));

    TypeAt(View(kUserView), 0x20, "BEEF");
    drv.on<&CReaderDriver::AT1608_Write>([](int, int, int, const unsigned char *, unsigned char) { return 0x06; });
    dlg->Click(kWriteUser);
    EXPECT_EQ(sink.hint, Failure(6, "AT1608_Write"));
    EXPECT_EQ(View(kUserView).GetModifiedBytes(), QByteArray::fromHex("BEEF"));
}

} // namespace

namespace {

// Each line of a view holds one row of sixteen bytes ("00 " each), whatever
// the font, so the row labels drawn beside the view name the right bytes.
TEST_F(At1608Panel, BothViewsShowSixteenBytesPerLine) {
    for (int id : {kConfigView, kUserView}) {
        const std::vector<int> lines = ShownLineLengths(View(id));
        ASSERT_FALSE(lines.empty());
        for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], 48) << id << " line " << i;
        EXPECT_EQ(static_cast<int>(lines.size()), id == kConfigView ? 8 : 16) << id;
    }
}

} // namespace

namespace {

// A write may start mid-page but must not run past the end of its 16-byte
// page; the configuration zone takes at most eight bytes a call.
TEST(At1608Logic, PageWritesStayInsideOnePageAndTheLengthLimit) {
    using at1608::WriteSpan;
    const struct {
        int address, length, maxLength;
        std::vector<WriteSpan> writes;
    } cases[] = {
        {0x00, 16, 16, {{0x00, 16}}},
        {0x0E, 4, 16, {{0x0E, 2}, {0x10, 2}}},
        {0x12, 10, 8, {{0x12, 8}, {0x1A, 2}}},
        {0x1C, 10, 8, {{0x1C, 4}, {0x20, 6}}},
        {0x00, 256, 256, {}},
        {0x7F, 1, 8, {{0x7F, 1}}},
        {0x05, 0, 8, {}},
    };
    for (const auto &c : cases) {
        std::vector<WriteSpan> expected = c.writes;
        if (c.length == 256)
            for (int page = 0; page < 16; ++page) expected.push_back({page * 16, 16});
        EXPECT_EQ(at1608::PageWrites(c.address, c.length, c.maxLength), expected)
            << c.address << " " << c.length << " " << c.maxLength;
    }
}

} // namespace
