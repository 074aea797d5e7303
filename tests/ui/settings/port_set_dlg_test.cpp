// The port and reader settings panel on a scripted driver: initial state,
// port and baud choice, Connect, every reader query and setting, the clock,
// and the display-only support-card boxes.
#include "ui/settings/T135_PortSetIds.h"
#include "ui/settings/CPortSetDlg.h"
#include "ui/settings/ReaderClock.h"

#include "app/Settings.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/StatusWords.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using testing_support::RecordingHost;
using testing_support::RecordingSink;
using testing_support::ScriptedDriver;

using namespace ids::port_set;

namespace {

using Names = std::vector<std::string>;
using Args = std::vector<long long>;

// Open writes this value to the hint line, so a test can tell whether an operation set the hint or
// left it alone; for example, an empty beep field still has to replace it with Msg(54).
const QString kBefore = QStringLiteral("before");

// The id of support-card box k (0..13).
constexpr int SupportBox(int k) { return kFirstSupportCard + k; }

// Each test gets a new panel on a scripted driver, with the settings reset, the port marked open
// and the host's date fixed, so no state carries over between tests.
class PortSetDlgTest : public ::testing::Test {
protected:
    // Language 0 gives the Chinese captions. ComPort 3 and BaudRate 2 make Connect pass (3,
    // 19200), because baud index 2 is 19200. The Sunday date makes the weekday label "星期 7 ". Open
    // comes last because the panel reads the settings and the date when it is created.
    void SetUp() override {
        testing_support::TestContext().SetLanguage(0);
        testing_support::SetPortOpen(true);
        TheSettings() = Settings{};
        TheSettings().ComPort = 3;
        TheSettings().BaudRate = 2;
        host.date = QDate(2024, 6, 2); // a Sunday
        Open();
    }
    void TearDown() override {
        // The panel is destroyed before the shared port state and language are reset, so nothing
        // it does on the way out sees the next test's values.
        dlg.reset();
        testing_support::SetPortOpen(false);
        testing_support::TestContext().SetLanguage(0);
    }
    // Tests that change settings or language call this again. The records are cleared after
    // Create, so expectations see only what happens after the panel is open, and not any calls or
    // beeps made while it is built.
    void Open() {
        dlg = std::make_unique<CPortSetDlg>();
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
        sink.hint = kBefore;
        drv.clearCalls();
        host.clear();
    }
    QString Text(int id) const { return dlg->GetDlgItemText(id); }
    // Builds the expected error hint: the status in lowercase hex with no leading zeros, the
    // status words in parentheses when StatusWords has any, then Msg(4) and the function's name.
    // For example, 0x83 gives "Error: 83…" and -1, cast to unsigned, gives "Error: ffffffff…".
    QString Error(int status, const char *name) const {
        const QString words = StatusWords(status);
        return QStringLiteral("Error: %1").arg(static_cast<unsigned>(status), 0, 16) +
               (words.isEmpty() ? QString() : " (" + words + ")") + Msg(4) + QString::fromUtf8(name);
    }
    // Ids are scanned in ascending order, so tests can compare the result with an exact vector.
    std::vector<int> CheckedSupportBoxes() const {
        std::vector<int> ids;
        for (int id = kFirstSupportCard; id < kFirstSupportCard + kSupportCardCount; ++id)
            if (dlg->IsChecked(id)) ids.push_back(id);
        return ids;
    }
    // Copies the whole text but reports the length separately, with no terminating zero, so the
    // panel must go by the length. "RF-EUFXYZ" with length 4 must therefore show "RF-E".
    void ModelAnswers(const QByteArray &text, int length) {
        drv.on<&CReaderDriver::rf_get_model>([text, length](int, unsigned char *buf, unsigned char *len) {
            std::memcpy(buf, text.constData(), text.size());
            *len = static_cast<unsigned char>(length);
            return 0;
        });
    }

    // Records message boxes, beeps and the date the panel reads as today.
    RecordingHost host;
    // Records the hint line, the status-bar port and baud, the call log and the number of clears.
    RecordingSink sink;
    // Records each call with its arguments; tests can set a function's status or script its
    // answers.
    ScriptedDriver drv;
    std::unique_ptr<CPortSetDlg> dlg;
};

// Several buttons share a caption within a language, so each id is checked separately against both
// columns.
TEST_F(PortSetDlgTest, CaptionsComeFromTheLanguageColumn) {
    struct Row {
        int id;
        const char *chinese, *english;
    };
    const Row rows[] = {
        {kPortLabel, "端口值", "Port"},
        {kBaudLabel, "波特率", "Baud"},
        {kConnect, "连接", "Connect"},
        {kModelLabel, "产品序号", "Model"},
        {kLibVersionLabel, "DLL版本", "DLL Ver"},
        {kGetInfo, "读取", "Get"},
        {kLightColourLabel, "颜色", "Color"},
        {kLight, "执行", "Send"},
        {kReadMark, "读取", "Read"},
        {kWriteMark, "写入", "Write"},
        {kBeep, "执行", "Send"},
        {kAntennaOn, "开", "On"},
        {kAntennaOff, "关", "Off"},
        {kAntenna, "执行", "Send"},
        {kReadClock, "读取", "Read"},
        {kWriteClock, "设置", "Write"},
    };
    for (int lang : {0, 1}) {
        // The captions are fixed when the panel is created, so the panel is reopened after each
        // language change.
        testing_support::TestContext().SetLanguage(lang);
        Open();
        for (const Row &r : rows)
            EXPECT_EQ(Text(r.id), QString::fromUtf8(lang ? r.english : r.chinese)) << r.id << " language " << lang;
    }
}

// The panel has eight group boxes at consecutive ids. Each one is hidden and replaced by a drawn
// frame with the same rectangle and caption.
TEST_F(PortSetDlgTest, TheEightGroupBoxesBecomeDrawnFramesWithTheirCaptions) {
    const char *captions[2][8] = {
        {"端口设置", "产品信息", "设置指示灯颜色", "设备标记", "设置蜂鸣时间", "设置天线状态", "时钟操作", "可支持的卡"},
        {"Port Setting", "Information", "Light", "Icdeve", "Beep", "Antenna", "RTC", "Support Card"},
    };
    for (int lang : {0, 1}) {
        testing_support::TestContext().SetLanguage(lang);
        Open();
        ASSERT_EQ(dlg->GroupFrames().size(), 8u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(dlg->GroupFrames()[i].Caption(), QString::fromUtf8(captions[lang][i]));
            EXPECT_EQ(dlg->GroupFrames()[i].Rect(), dlg->GetDlgItem(kFirstGroup + i)->geometry());
            EXPECT_TRUE(dlg->GetDlgItem(kFirstGroup + i)->isHidden());
        }
    }
    EXPECT_EQ(dlg->ScrollHeight(), dlg->height());
}

// Port entries carry data 1..8, so stored port 3 selects index 2. A baud entry's data is its
// index. A colour's data is the value sent to rf_light.
TEST_F(PortSetDlgTest, ListsStartFromTheStoredSettings) {
    QComboBox *ports = dlg->Combo(kPort);
    ASSERT_EQ(ports->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ports->itemText(i), QStringLiteral("COM%1").arg(i + 1));
        EXPECT_EQ(ports->itemData(i).toInt(), i + 1);
    }
    EXPECT_EQ(ports->currentIndex(), 2);

    QComboBox *rates = dlg->Combo(kBaud);
    const QStringList texts{"9600", "14400", "19200", "28800", "38400", "57600", "115200"};
    ASSERT_EQ(rates->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rates->itemText(i), texts[i]);
        EXPECT_EQ(rates->itemData(i).toInt(), i);
    }
    EXPECT_EQ(rates->currentIndex(), 2);

    QComboBox *colours = dlg->Combo(kLightColour);
    ASSERT_EQ(colours->count(), 4);
    EXPECT_EQ(colours->itemText(0), QStringLiteral("熄灭"));
    EXPECT_EQ(colours->itemText(3), QStringLiteral("黄"));
    EXPECT_EQ(colours->itemData(3).toInt(), 3);
    EXPECT_EQ(colours->currentIndex(), 0);

    EXPECT_TRUE(dlg->IsChecked(kAntennaOn));
    EXPECT_FALSE(dlg->IsChecked(kAntennaOff));
    EXPECT_EQ(dlg->Hex(kDeviceMark)->GetByteLimit(), 2);
    EXPECT_EQ(dlg->Hex(kBeepTime)->GetByteLimit(), 1);
    EXPECT_TRUE(CheckedSupportBoxes().empty());
    EXPECT_TRUE(drv.calls.empty()) << "opening the panel talks to no reader";
}

// A reader set up on a port beyond COM8 is shown as the current port and
// offered again; choosing another port and back stores it.
TEST_F(PortSetDlgTest, ThePortListShowsAndOffersACurrentPortBeyondTheUsualEight) {
    // A port beyond the eight standard entries is added as a ninth entry, at index 8.
    TheSettings().ComPort = 12;
    Open();
    QComboBox *ports = dlg->Combo(kPort);
    ASSERT_EQ(ports->count(), 9);
    EXPECT_EQ(ports->currentText(), "COM12");
    EXPECT_EQ(ports->currentData().toInt(), 12);
    dlg->SelectAndNotify(kPort, 0);
    EXPECT_EQ(TheSettings().ComPort, 1u);
    dlg->SelectAndNotify(kPort, 8);
    EXPECT_EQ(TheSettings().ComPort, 12u);
}

// The weekday uses Monday = 1 through Sunday = 7, and the label keeps its trailing space.
TEST_F(PortSetDlgTest, TheWeekdayLabelStartsAtTodayAndFollowsThePickedDate) {
    EXPECT_EQ(Text(kWeekday), QStringLiteral("星期 7 "));
    EXPECT_EQ(dlg->DatePicker()->date(), host.date);
    dlg->DatePicker()->setDate(QDate(2024, 6, 5)); // Wednesday
    EXPECT_EQ(Text(kWeekday), QStringLiteral("星期 3 "));

    testing_support::TestContext().SetLanguage(1);
    Open();
    EXPECT_EQ(Text(kWeekday), QStringLiteral("week 7 "));
}

// Stored port 0 matches no entry, so nothing is selected. Connect then passes 0 with the stored
// baud index 2, which is 19200.
TEST_F(PortSetDlgTest, WithNoPortChosenTheListHasNoSelectionAndConnectPassesPortZero) {
    TheSettings().ComPort = 0;
    testing_support::SetPortOpen(false);
    Open();
    EXPECT_EQ(dlg->SelectedIndex(kPort), -1);
    dlg->Click(kConnect);
    ASSERT_EQ(drv.names(), Names{"rf_init_com"});
    EXPECT_EQ(drv.calls[0].args, (Args{0, 19200}));
}

// Port index 6 stores 7, because the data is index + 1. Baud index 6 is 115200, which takes effect
// only at the next Connect. The status bar's port stays at -1 until a Connect.
TEST_F(PortSetDlgTest, ChoosingPortOrBaudStoresBothAndSendsNothing) {
    dlg->SelectAndNotify(kPort, 6);
    EXPECT_EQ(TheSettings().ComPort, 7u);
    EXPECT_EQ(TheSettings().BaudRate, 2u);
    dlg->SelectAndNotify(kBaud, 6);
    EXPECT_EQ(TheSettings().ComPort, 7u);
    EXPECT_EQ(TheSettings().BaudRate, 6u);
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(ThePort().IsOpen()) << "the open connection stays until the next Connect";
    EXPECT_EQ(sink.port, -1);

    dlg->Click(kConnect);
    EXPECT_EQ(drv.calls.back().args, (Args{7, 115200}));
}

// A baud choice stores the port too. With no port selected, the stored port stays 0.
TEST_F(PortSetDlgTest, ABaudChoiceWithNoPortSelectedKeepsTheStoredPort) {
    TheSettings().ComPort = 0;
    Open();
    dlg->SelectAndNotify(kBaud, 4);
    EXPECT_EQ(TheSettings().ComPort, 0u);
    EXPECT_EQ(TheSettings().BaudRate, 4u);
}

// With the port closed, Connect makes one call, logs its status 0 and does not beep.
TEST_F(PortSetDlgTest, ConnectOpensThePortAndShowsItInTheStatusBar) {
    testing_support::SetPortOpen(false);
    dlg->Click(kConnect);
    EXPECT_EQ(drv.names(), Names{"rf_init_com"});
    EXPECT_EQ(drv.calls[0].args, (Args{3, 19200}));
    EXPECT_TRUE(ThePort().IsOpen());
    EXPECT_EQ(sink.port, 3);
    EXPECT_EQ(sink.baud, 19200);
    EXPECT_EQ(sink.hint, Msg(49));
    EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"rf_init_com", 0}}));
    EXPECT_TRUE(host.beeps.empty());
}

// SetUp leaves the port open, so Connect closes it first. The close produces the one beep, and
// only rf_init_com is logged.
TEST_F(PortSetDlgTest, ConnectWhileConnectedClosesFirstThenOpensAgain) {
    dlg->Click(kConnect);
    EXPECT_EQ(drv.names(), (Names{"rf_close_com", "rf_init_com"}));
    EXPECT_EQ(host.beeps.size(), 1u) << "the close is reported as M48 through the error reporter";
    EXPECT_TRUE(ThePort().IsOpen());
    EXPECT_EQ(sink.hint, Msg(49));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_init_com"});
}

// After a failed open, the panel still calls rf_close_com. The status bar still names port 3 at
// 19200, so the operator sees which port failed.
TEST_F(PortSetDlgTest, AFailedConnectLeavesThePortClosedAndTheStatusBarNamingThePortTried) {
    testing_support::SetPortOpen(false);
    drv.setStatus("rf_init_com", 0x83);
    dlg->Click(kConnect);
    EXPECT_EQ(drv.names(), (Names{"rf_init_com", "rf_close_com"}));
    EXPECT_FALSE(ThePort().IsOpen());
    EXPECT_EQ(sink.port, 3);
    EXPECT_EQ(sink.baud, 19200);
    EXPECT_EQ(sink.hint, Error(0x83, "rf_init_com"));
    EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"rf_init_com", 0x83}}));
}

// Six buttons each refuse with a fixed Chinese message, one beep and one clear, and make no driver
// call. The device-mark field keeps what was typed.
TEST_F(PortSetDlgTest, EveryReaderOperationRefusesWhileThePortIsClosed) {
    testing_support::SetPortOpen(false);
    dlg->SetDlgItemText(kDeviceMark, "12AB");
    dlg->SetDlgItemText(kBeepTime, "10");
    for (int button : {kGetInfo, kReadMark, kWriteMark, kBeep, kAntenna, kLight}) {
        sink.hint = kBefore;
        dlg->Click(button);
        EXPECT_EQ(sink.hint, QStringLiteral("Error: 端口未打开")) << button;
        EXPECT_TRUE(sink.log.empty()) << button;
    }
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(host.beeps.size(), 6u);
    EXPECT_EQ(Text(kDeviceMark), QStringLiteral("12AB"));
    EXPECT_EQ(sink.clears, 6);
}

// The model query comes before the version query. Version 36 is shown as "36.0", and this model
// ticks all 14 boxes.
TEST_F(PortSetDlgTest, ReaderInformationShowsModelVersionAndSupportedCards) {
    ModelAnswers("RF-EUi-2.1", 10);
    drv.on<&CReaderDriver::lib_ver>([](uint32_t *v) {
        *v = 36;
        return 0;
    });
    dlg->Click(kGetInfo);
    EXPECT_EQ(drv.names(), (Names{"rf_get_model", "lib_ver"}));
    EXPECT_EQ(drv.calls[0].args, Args{0});
    EXPECT_EQ(Text(kModel), QStringLiteral("RF-EUi-2.1"));
    EXPECT_EQ(Text(kLibVersion), QStringLiteral("36.0"));
    EXPECT_EQ(CheckedSupportBoxes().size(), 14u);
    EXPECT_EQ(sink.hint, Msg(50));
    EXPECT_EQ(sink.logNames(), (QStringList{"rf_get_model", "lib_ver"}));

    // The next model sets every box again: the boxes of the last one go.
    ModelAnswers("RF-EUB", 6);
    // Querying again with a different model ticks only that model's boxes, 6 to 9, and clears the
    // other boxes.
    dlg->Click(kGetInfo);
    EXPECT_EQ(CheckedSupportBoxes(), (std::vector<int>{SupportBox(6), SupportBox(7), SupportBox(8), SupportBox(9)}));
}

// The model text stops at the returned length, and a text this short ticks no boxes.
TEST_F(PortSetDlgTest, TheModelTextEndsAtTheReturnedLength) {
    ModelAnswers("RF-EUFXYZ", 4);
    dlg->Click(kGetInfo);
    EXPECT_EQ(Text(kModel), QStringLiteral("RF-E"));
    EXPECT_TRUE(CheckedSupportBoxes().empty()) << "a text shorter than six characters names no family";
}

// A failed model query ends the operation: lib_ver is not called and the field keeps its old text.
TEST_F(PortSetDlgTest, AFailedModelQueryStopsBeforeTheVersion) {
    dlg->SetDlgItemText(kModel, "old");
    drv.setStatus("rf_get_model", 0x14);
    dlg->Click(kGetInfo);
    EXPECT_EQ(drv.names(), Names{"rf_get_model"});
    EXPECT_EQ(Text(kModel), QStringLiteral("old"));
    EXPECT_EQ(sink.hint, Error(0x14, "rf_get_model"));
}

// The model is shown before the version is asked for, so a failed version query leaves the new
// model and the old version.
TEST_F(PortSetDlgTest, AFailedVersionQueryKeepsTheModelAndTheOldVersion) {
    ModelAnswers("RF-EUA", 6);
    dlg->SetDlgItemText(kLibVersion, "old");
    drv.setStatus("lib_ver", -1);
    dlg->Click(kGetInfo);
    EXPECT_EQ(Text(kModel), QStringLiteral("RF-EUA"));
    EXPECT_EQ(Text(kLibVersion), QStringLiteral("old"));
    EXPECT_EQ(sink.hint, Error(-1, "lib_ver"));
    EXPECT_EQ(sink.log.back(), (std::pair<QString, int>{"lib_ver", -1}));
}

// The two bytes are shown in the order received, as four hex digits.
TEST_F(PortSetDlgTest, ReadDeviceMarkShowsTheTwoBytes) {
    drv.on<&CReaderDriver::rf_get_device_number>([](unsigned char *mark) {
        mark[0] = 0x12;
        mark[1] = 0xAB;
        return 0;
    });
    dlg->Click(kReadMark);
    EXPECT_EQ(Text(kDeviceMark), QStringLiteral("12AB"));
    EXPECT_EQ(sink.hint, Msg(51));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_get_device_number"});
}

// The field's first byte becomes the low byte: "12AB" gives 0xAB12, and "0001" gives 0x0100. "ABC"
// gives bytes AB and 0C, so it is sent as 0x0CAB.
TEST_F(PortSetDlgTest, WriteDeviceMarkSendsTheFirstByteLow) {
    struct Case {
        const char *field;
        long long number;
    };
    for (Case c : {Case{"12AB", 0xAB12}, {"ABC", 0x0CAB}, {"0001", 0x0100}}) {
        drv.clearCalls();
        dlg->SetDlgItemText(kDeviceMark, c.field);
        dlg->Click(kWriteMark);
        ASSERT_EQ(drv.names(), Names{"rf_init_device_number"}) << c.field;
        EXPECT_EQ(drv.calls[0].args, Args{c.number}) << c.field;
        EXPECT_EQ(sink.hint, Msg(53));
    }
    EXPECT_TRUE(host.boxes.empty());
}

// Empty, one-digit and one-byte fields are each refused with an error box and no driver call. The
// hint then shows the refusal rather than kBefore.
TEST_F(PortSetDlgTest, ADeviceMarkThatIsNotTwoBytesIsRefusedWithABox) {
    for (const char *field : {"", "1", "12"}) {
        host.clear();
        dlg->SetDlgItemText(kDeviceMark, field);
        dlg->Click(kWriteMark);
        ASSERT_EQ(host.boxes.size(), 1u) << field;
        EXPECT_EQ(host.boxes[0].text, QStringLiteral("请输满2个字节的设备标记"));
        EXPECT_EQ(host.boxes[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(host.boxes[0].style & 0xF0, unsigned(platform::MB_ICONERROR));
    }
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(sink.hint, "Error: " + QStringLiteral("请输满2个字节的设备标记")) << "the refusal, not the earlier outcome";
}

// "FF" is sent as 255. An empty field sends nothing but still reports Msg(54). A failing status 3
// is reported through Error.
TEST_F(PortSetDlgTest, BeepSendsTheDurationAndAnEmptyFieldSendsNothing) {
    dlg->SetDlgItemText(kBeepTime, "FF");
    dlg->Click(kBeep);
    ASSERT_EQ(drv.names(), Names{"rf_beep"});
    EXPECT_EQ(drv.calls[0].args, (Args{0, 255}));
    EXPECT_EQ(sink.hint, Msg(54));

    drv.clearCalls();
    sink.hint = kBefore;
    dlg->SetDlgItemText(kBeepTime, "");
    dlg->Click(kBeep);
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(sink.hint, Msg(54));

    drv.setStatus("rf_beep", 3);
    dlg->SetDlgItemText(kBeepTime, "5");
    dlg->Click(kBeep);
    EXPECT_EQ(drv.calls.back().args, (Args{0, 5}));
    EXPECT_EQ(sink.hint, Error(3, "rf_beep"));
}

// The antenna is on by default, so the first send is 1. Clicking Off unchecks On, so the next send
// is 0.
TEST_F(PortSetDlgTest, AntennaFollowsTheRadioButtons) {
    dlg->Click(kAntenna);
    EXPECT_EQ(drv.calls.back().args, (Args{0, 1}));
    EXPECT_EQ(sink.hint, Msg(55));
    dlg->Click(kAntennaOff);
    EXPECT_FALSE(dlg->IsChecked(kAntennaOn));
    dlg->Click(kAntenna);
    EXPECT_EQ(drv.calls.back().args, (Args{0, 0}));
    EXPECT_EQ(drv.names(), (Names{"rf_antenna_sta", "rf_antenna_sta"}));
}

// The selected index is sent unchanged as the colour.
TEST_F(PortSetDlgTest, LightSendsTheChosenColourIndex) {
    for (int colour : {0, 2, 3}) {
        dlg->SelectIndex(kLightColour, colour);
        dlg->Click(kLight);
        EXPECT_EQ(drv.calls.back().name, "rf_light");
        EXPECT_EQ(drv.calls.back().args, (Args{0, colour}));
        EXPECT_EQ(sink.hint, Msg(56));
    }
    drv.setStatus("rf_light", 0x20);
    dlg->Click(kLight);
    EXPECT_EQ(sink.hint, Error(0x20, "rf_light"));
}

// Reading the clock calls ReadTime with the port marked closed. The BCD record is year 50 (2050),
// month 12, day 31, weekday 05, then 23:59:58. The label shows the record's weekday byte, not one
// worked out from the date.
TEST_F(PortSetDlgTest, ReadClockFillsThePickersAndTheReadersWeekdayWithoutThePort) {
    testing_support::SetPortOpen(false);
    drv.on<&CReaderDriver::ReadTime>([](int, unsigned char *rec, unsigned char *len) {
        const unsigned char time[7] = {0x50, 0x12, 0x31, 0x05, 0x23, 0x59, 0x58};
        std::memcpy(rec, time, 7);
        *len = 7;
        return 0;
    });
    dlg->Click(kReadClock);
    EXPECT_EQ(drv.names(), Names{"ReadTime"});
    EXPECT_EQ(dlg->DatePicker()->date(), QDate(2050, 12, 31));
    EXPECT_EQ(dlg->TimePicker()->time(), QTime(23, 59, 58));
    EXPECT_EQ(Text(kWeekday), QStringLiteral("星期 5 ")) << "the reader's weekday, not the date's";
    EXPECT_EQ(sink.hint, "") << "reading the clock reports no success, and leaves no earlier one";
    EXPECT_EQ(sink.logNames(), QStringList{"ReadTime"});
}

// Month 13 and day 45 are not valid, so the pickers and the Sunday label stay. host.clear before
// the second click means the single beep counted is the one from the invalid record.
TEST_F(PortSetDlgTest, AFailedOrNonsenseClockReadLeavesThePickersAlone) {
    const QDate date = dlg->DatePicker()->date();
    const QTime time = dlg->TimePicker()->time();
    drv.setStatus("ReadTime", 0x0B);
    dlg->Click(kReadClock);
    EXPECT_EQ(sink.hint, Error(0x0B, "ReadTime"));

    drv.on<&CReaderDriver::ReadTime>([](int, unsigned char *rec, unsigned char *len) {
        const unsigned char nonsense[7] = {0x26, 0x13, 0x45, 0x09, 0x77, 0x88, 0x99};
        std::memcpy(rec, nonsense, 7);
        *len = 7;
        return 0;
    });
    host.clear();
    dlg->Click(kReadClock);
    EXPECT_EQ(dlg->DatePicker()->date(), date);
    EXPECT_EQ(dlg->TimePicker()->time(), time);
    EXPECT_EQ(Text(kWeekday), QStringLiteral("星期 7 "));
    EXPECT_TRUE(sink.hint.startsWith("Error: ")) << sink.hint.toStdString();
    EXPECT_EQ(host.beeps.size(), 1u);
}

// Date 2023-01-01 and time 09:08:07 become BCD year 23, month 01, day 01, weekday 07 for Sunday,
// then 09 08 07. The clock is written with the port marked closed.
TEST_F(PortSetDlgTest, WriteClockSendsTheBcdRecordOfThePickers) {
    testing_support::SetPortOpen(false);
    ClockRecord sent{};
    drv.on<&CReaderDriver::WriteTime>([&sent](int, const unsigned char *rec) {
        std::memcpy(sent.data(), rec, 7);
        return 0;
    });
    dlg->DatePicker()->setDate(QDate(2023, 1, 1)); // a Sunday
    dlg->TimePicker()->setTime(QTime(9, 8, 7));
    dlg->Click(kWriteClock);
    EXPECT_EQ(drv.names(), Names{"WriteTime"});
    EXPECT_EQ(sent, (ClockRecord{0x23, 0x01, 0x01, 0x07, 0x09, 0x08, 0x07}));
    EXPECT_EQ(sink.hint, "") << "no success is reported, and no earlier outcome is left";
    EXPECT_EQ(sink.logNames(), QStringList{"WriteTime"});

    drv.on<&CReaderDriver::WriteTime>([](int, const unsigned char *) { return 0x31; });
    dlg->Click(kWriteClock);
    EXPECT_EQ(sink.hint, Error(0x31, "WriteTime"));
}

// What an operator does to a check box: a click, a double click (and its
// release), the space bar.
void OperatorToggles(QWidget *box) {
    // Events are sent at the box's centre, with the matching global position, so the box treats
    // them as hits.
    const QPointF centre = QRectF(box->rect()).center();
    const QPointF global = box->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    // The release event is sent a second time after the double click. The click, the double click
    // and the space bar each toggle an ordinary box once, three times in all.
    for (QEvent *e : std::initializer_list<QEvent *>{&press, &release, &twice, &release, &space, &spaceUp})
        QApplication::sendEvent(box, e);
}

// The same input aimed at the support boxes must leave them as they were, both when all are clear
// and after a model has ticked some.
TEST_F(PortSetDlgTest, SupportCardBoxesIgnoreTheOperator) {
    dlg->show();
    // The same input toggles an ordinary box of the same size three times.
    QCheckBox plain("Mifare_UltraLight", dlg.get());
    // Same geometry as support box 1, so the plain box gets the input at the same place.
    plain.setGeometry(dlg->GetDlgItem(SupportBox(1))->geometry());
    plain.show();
    int toggles = 0;
    QObject::connect(&plain, &QCheckBox::toggled, &plain, [&toggles] { ++toggles; });
    OperatorToggles(&plain);
    ASSERT_EQ(toggles, 3);

    for (int k = 0; k < kSupportCardCount; ++k) OperatorToggles(dlg->GetDlgItem(SupportBox(k)));
    EXPECT_TRUE(CheckedSupportBoxes().empty());

    ModelAnswers("RF-EUL", 6);
    dlg->Click(kGetInfo);
    for (int k = 0; k < kSupportCardCount; ++k) OperatorToggles(dlg->GetDlgItem(SupportBox(k)));
    EXPECT_EQ(CheckedSupportBoxes(), (std::vector<int>{SupportBox(0), SupportBox(1), SupportBox(2), SupportBox(3)}));
}

TEST_F(PortSetDlgTest, TabAndShiftTabLeaveASupportCardBox) {
    dlg->show();
    dlg->activateWindow();
    QWidget *box = dlg->GetDlgItem(SupportBox(0));
    ASSERT_NE(box, nullptr);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Tab and Shift+Tab are each checked from a box with focus; focus must move to another widget,
    // not be lost.
    for (const Case &c : {Case{Qt::Key_Tab, Qt::NoModifier}, Case{Qt::Key_Backtab, Qt::ShiftModifier}}) {
        box->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(dlg->focusWidget(), box);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(box, &press);
        EXPECT_NE(dlg->focusWidget(), box) << "key " << c.key;
        EXPECT_NE(dlg->focusWidget(), nullptr);
    }
    EXPECT_TRUE(CheckedSupportBoxes().empty()) << "moving through does not tick a box";
}

TEST_F(PortSetDlgTest, TheModelTextIsDecodedAsGbk) {
    // Seven bytes: "RF-" plus four GBK bytes for two characters, with the length reported as 7.
    ModelAnswers(QByteArray("RF-\xD6\xD0\xCE\xC4", 7), 7); // "RF-" and 中文 in GBK
    dlg->Click(kGetInfo);
    EXPECT_EQ(Text(kModel), QStringLiteral("RF-中文"));
}

TEST_F(PortSetDlgTest, TheDateShowsWholeInBothLanguages) {
    for (int lang : {0, 1}) {
        testing_support::TestContext().SetLanguage(lang);
        // Longest English names, so the text's width in pixels is compared with the width of the
        // field it must fit in.
        host.date = QDate(2024, 9, 25); // a Wednesday in September: the longest English names
        Open();
        dlg->show();
        // processEvents lets the shown panel finish its layout before the field is measured.
        QCoreApplication::processEvents();
        auto *field = dlg->DatePicker()->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->contentsRect().width())
            << "language " << lang << ": " << field->text().toStdString();
    }
}

} // namespace
