// The port and reader settings panel on a scripted driver: initial state,
// port and baud choice, Connect, every reader query and setting, the clock,
// and the display-only support-card boxes.
#include "ui/settings/CPortSetDlg.h"
#include "ui/settings/ReaderClock.h"

#include "app/Settings.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/Messages.h"
#include "ui/shell/Reporting.h"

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

namespace {

using Names = std::vector<std::string>;
using Args = std::vector<long long>;

const QString kBefore = QStringLiteral("before");

class PortSetDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nLanguage = 0;
        testing_support::SetPortOpen(true);
        TheSettings() = Settings{};
        TheSettings().ComPort = 3;
        TheSettings().BaudRate = 2;
        host.date = QDate(2024, 6, 2); // a Sunday
        Open();
    }
    void TearDown() override {
        dlg.reset();
        testing_support::SetPortOpen(false);
        g_nLanguage = 0;
    }
    void Open() {
        dlg = std::make_unique<CPortSetDlg>();
        ASSERT_TRUE(dlg->Create());
        sink.hint = kBefore;
        drv.clearCalls();
        host.clear();
    }
    QString Text(int id) const { return dlg->GetDlgItemText(id); }
    QString Error(int status, const char *name) const {
        return QStringLiteral("Error: %1").arg(static_cast<unsigned>(status), 0, 16) + Msg(4) + QString::fromUtf8(name);
    }
    std::vector<int> CheckedSupportBoxes() const {
        std::vector<int> ids;
        for (int id = 1213; id <= 1226; ++id)
            if (dlg->IsChecked(id)) ids.push_back(id);
        return ids;
    }
    void ModelAnswers(const QByteArray &text, int length) {
        drv.on<&CReaderDriver::rf_get_model>([text, length](int, unsigned char *buf, unsigned char *len) {
            std::memcpy(buf, text.constData(), text.size());
            *len = static_cast<unsigned char>(length);
            return 0;
        });
    }

    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    std::unique_ptr<CPortSetDlg> dlg;
};

TEST_F(PortSetDlgTest, CaptionsComeFromTheLanguageColumn) {
    struct Row {
        int id;
        const char *chinese, *english;
    };
    const Row rows[] = {
        {1227, "端口值", "Port"},   {1228, "波特率", "Baud"},     {1053, "连接", "Connect"},
        {1229, "产品序号", "Model"}, {1230, "DLL版本", "DLL Ver"}, {1066, "读取", "Get"},
        {1197, "颜色", "Color"},    {1068, "执行", "Send"},       {1063, "读取", "Read"},
        {1064, "写入", "Write"},    {1067, "执行", "Send"},       {1070, "开", "On"},
        {1071, "关", "Off"},        {1069, "执行", "Send"},       {1186, "读取", "Read"},
        {1187, "设置", "Write"},
    };
    for (int lang : {0, 1}) {
        g_nLanguage = lang;
        Open();
        for (const Row &r : rows)
            EXPECT_EQ(Text(r.id), QString::fromUtf8(lang ? r.english : r.chinese)) << r.id << " language " << lang;
    }
}

TEST_F(PortSetDlgTest, TheEightGroupBoxesBecomeDrawnFramesWithTheirCaptions) {
    const char *captions[2][8] = {
        {"端口设置", "产品信息", "设置指示灯颜色", "设备标记", "设置蜂鸣时间", "设置天线状态", "时钟操作", "可支持的卡"},
        {"Port Setting", "Information", "Light", "Icdeve", "Beep", "Antenna", "RTC", "Support Card"},
    };
    for (int lang : {0, 1}) {
        g_nLanguage = lang;
        Open();
        ASSERT_EQ(dlg->GroupFrames().size(), 8u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(dlg->GroupFrames()[i].Caption(), QString::fromUtf8(captions[lang][i]));
            EXPECT_EQ(dlg->GroupFrames()[i].Rect(), dlg->GetDlgItem(1097 + i)->geometry());
            EXPECT_TRUE(dlg->GetDlgItem(1097 + i)->isHidden());
        }
    }
    EXPECT_EQ(dlg->ScrollHeight(), dlg->height());
}

TEST_F(PortSetDlgTest, ListsStartFromTheStoredSettings) {
    QComboBox *ports = dlg->Combo(1051);
    ASSERT_EQ(ports->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ports->itemText(i), QStringLiteral("COM%1").arg(i + 1));
        EXPECT_EQ(ports->itemData(i).toInt(), i + 1);
    }
    EXPECT_EQ(ports->currentIndex(), 2);

    QComboBox *rates = dlg->Combo(1052);
    const QStringList texts{"9600", "14400", "19200", "28800", "38400", "57600", "115200"};
    ASSERT_EQ(rates->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rates->itemText(i), texts[i]);
        EXPECT_EQ(rates->itemData(i).toInt(), i);
    }
    EXPECT_EQ(rates->currentIndex(), 2);

    QComboBox *colours = dlg->Combo(1054);
    ASSERT_EQ(colours->count(), 4);
    EXPECT_EQ(colours->itemText(0), QStringLiteral("熄灭"));
    EXPECT_EQ(colours->itemText(3), QStringLiteral("黄"));
    EXPECT_EQ(colours->itemData(3).toInt(), 3);
    EXPECT_EQ(colours->currentIndex(), 0);

    EXPECT_TRUE(dlg->IsChecked(1070));
    EXPECT_FALSE(dlg->IsChecked(1071));
    EXPECT_EQ(dlg->Hex(1059)->GetByteLimit(), 2);
    EXPECT_EQ(dlg->Hex(1060)->GetByteLimit(), 1);
    EXPECT_TRUE(CheckedSupportBoxes().empty());
    EXPECT_TRUE(drv.calls.empty()) << "opening the panel talks to no reader";
}

TEST_F(PortSetDlgTest, TheWeekdayLabelStartsAtTodayAndFollowsThePickedDate) {
    EXPECT_EQ(Text(1191), QStringLiteral("星期 7 "));
    EXPECT_EQ(dlg->DatePicker()->date(), host.date);
    dlg->DatePicker()->setDate(QDate(2024, 6, 5)); // Wednesday
    EXPECT_EQ(Text(1191), QStringLiteral("星期 3 "));

    g_nLanguage = 1;
    Open();
    EXPECT_EQ(Text(1191), QStringLiteral("week 7 "));
}

TEST_F(PortSetDlgTest, WithNoPortChosenTheListHasNoSelectionAndConnectPassesPortZero) {
    TheSettings().ComPort = 0;
    testing_support::SetPortOpen(false);
    Open();
    EXPECT_EQ(dlg->SelectedIndex(1051), -1);
    dlg->Click(1053);
    ASSERT_EQ(drv.names(), Names{"rf_init_com"});
    EXPECT_EQ(drv.calls[0].args, (Args{0, 19200}));
}

TEST_F(PortSetDlgTest, ChoosingPortOrBaudStoresBothAndSendsNothing) {
    dlg->SelectAndNotify(1051, 6);
    EXPECT_EQ(TheSettings().ComPort, 7u);
    EXPECT_EQ(TheSettings().BaudRate, 2u);
    dlg->SelectAndNotify(1052, 6);
    EXPECT_EQ(TheSettings().ComPort, 7u);
    EXPECT_EQ(TheSettings().BaudRate, 6u);
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(ThePort().IsOpen()) << "the open connection stays until the next Connect";
    EXPECT_EQ(sink.port, -1);

    dlg->Click(1053);
    EXPECT_EQ(drv.calls.back().args, (Args{7, 115200}));
}

TEST_F(PortSetDlgTest, ABaudChoiceWithNoPortSelectedKeepsTheStoredPort) {
    TheSettings().ComPort = 0;
    Open();
    dlg->SelectAndNotify(1052, 4);
    EXPECT_EQ(TheSettings().ComPort, 0u);
    EXPECT_EQ(TheSettings().BaudRate, 4u);
}

TEST_F(PortSetDlgTest, ConnectOpensThePortAndShowsItInTheStatusBar) {
    testing_support::SetPortOpen(false);
    dlg->Click(1053);
    EXPECT_EQ(drv.names(), Names{"rf_init_com"});
    EXPECT_EQ(drv.calls[0].args, (Args{3, 19200}));
    EXPECT_TRUE(ThePort().IsOpen());
    EXPECT_EQ(sink.port, 3);
    EXPECT_EQ(sink.baud, 19200);
    EXPECT_EQ(sink.hint, Msg(49));
    EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"rf_init_com", 0}}));
    EXPECT_TRUE(host.beeps.empty());
}

TEST_F(PortSetDlgTest, ConnectWhileConnectedClosesFirstThenOpensAgain) {
    dlg->Click(1053);
    EXPECT_EQ(drv.names(), (Names{"rf_close_com", "rf_init_com"}));
    EXPECT_EQ(host.beeps.size(), 1u) << "the close is reported as M48 through the error reporter";
    EXPECT_TRUE(ThePort().IsOpen());
    EXPECT_EQ(sink.hint, Msg(49));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_init_com"});
}

TEST_F(PortSetDlgTest, AFailedConnectLeavesThePortClosedAndTheStatusBarAsItWas) {
    testing_support::SetPortOpen(false);
    drv.setStatus("rf_init_com", 0x83);
    dlg->Click(1053);
    EXPECT_EQ(drv.names(), (Names{"rf_init_com", "rf_close_com"}));
    EXPECT_FALSE(ThePort().IsOpen());
    EXPECT_EQ(sink.port, -1);
    EXPECT_EQ(sink.baud, -1);
    EXPECT_EQ(sink.hint, Error(0x83, "rf_init_com"));
    EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"rf_init_com", 0x83}}));
}

TEST_F(PortSetDlgTest, EveryReaderOperationRefusesWhileThePortIsClosed) {
    testing_support::SetPortOpen(false);
    dlg->SetDlgItemText(1059, "12AB");
    dlg->SetDlgItemText(1060, "10");
    for (int button : {1066, 1063, 1064, 1067, 1069, 1068}) {
        sink.hint = kBefore;
        dlg->Click(button);
        EXPECT_EQ(sink.hint, QStringLiteral("Error: 端口未打开")) << button;
        EXPECT_TRUE(sink.log.empty()) << button;
    }
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(host.beeps.size(), 6u);
    EXPECT_EQ(Text(1059), QStringLiteral("12AB"));
    EXPECT_EQ(sink.clears, 6);
}

TEST_F(PortSetDlgTest, ReaderInformationShowsModelVersionAndSupportedCards) {
    ModelAnswers("RF-EUi-2.1", 10);
    drv.on<&CReaderDriver::lib_ver>([](uint32_t *v) {
        *v = 36;
        return 0;
    });
    dlg->Click(1066);
    EXPECT_EQ(drv.names(), (Names{"rf_get_model", "lib_ver"}));
    EXPECT_EQ(drv.calls[0].args, Args{0});
    EXPECT_EQ(Text(1056), QStringLiteral("RF-EUi-2.1"));
    EXPECT_EQ(Text(1058), QStringLiteral("36.0"));
    EXPECT_EQ(CheckedSupportBoxes().size(), 14u);
    EXPECT_EQ(sink.hint, Msg(50));
    EXPECT_EQ(sink.logNames(), (QStringList{"rf_get_model", "lib_ver"}));

    // The next model sets every box again: the boxes of the last one go.
    ModelAnswers("RF-EUB", 6);
    dlg->Click(1066);
    EXPECT_EQ(CheckedSupportBoxes(), (std::vector<int>{1219, 1220, 1221, 1222}));
}

TEST_F(PortSetDlgTest, TheModelTextEndsAtTheReturnedLength) {
    ModelAnswers("RF-EUFXYZ", 4);
    dlg->Click(1066);
    EXPECT_EQ(Text(1056), QStringLiteral("RF-E"));
    EXPECT_TRUE(CheckedSupportBoxes().empty()) << "a text shorter than six characters names no family";
}

TEST_F(PortSetDlgTest, AFailedModelQueryStopsBeforeTheVersion) {
    dlg->SetDlgItemText(1056, "old");
    drv.setStatus("rf_get_model", 0x14);
    dlg->Click(1066);
    EXPECT_EQ(drv.names(), Names{"rf_get_model"});
    EXPECT_EQ(Text(1056), QStringLiteral("old"));
    EXPECT_EQ(sink.hint, Error(0x14, "rf_get_model"));
}

TEST_F(PortSetDlgTest, AFailedVersionQueryKeepsTheModelAndTheOldVersion) {
    ModelAnswers("RF-EUA", 6);
    dlg->SetDlgItemText(1058, "old");
    drv.setStatus("lib_ver", -1);
    dlg->Click(1066);
    EXPECT_EQ(Text(1056), QStringLiteral("RF-EUA"));
    EXPECT_EQ(Text(1058), QStringLiteral("old"));
    EXPECT_EQ(sink.hint, Error(-1, "lib_ver"));
    EXPECT_EQ(sink.log.back(), (std::pair<QString, int>{"lib_ver", -1}));
}

TEST_F(PortSetDlgTest, ReadDeviceMarkShowsTheTwoBytes) {
    drv.on<&CReaderDriver::rf_get_device_number>([](unsigned char *mark) {
        mark[0] = 0x12;
        mark[1] = 0xAB;
        return 0;
    });
    dlg->Click(1063);
    EXPECT_EQ(Text(1059), QStringLiteral("12AB"));
    EXPECT_EQ(sink.hint, Msg(51));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_get_device_number"});
}

TEST_F(PortSetDlgTest, WriteDeviceMarkSendsTheFirstByteLow) {
    struct Case {
        const char *field;
        long long number;
    };
    for (Case c : {Case{"12AB", 0xAB12}, {"ABC", 0x0CAB}, {"0001", 0x0100}}) {
        drv.clearCalls();
        dlg->SetDlgItemText(1059, c.field);
        dlg->Click(1064);
        ASSERT_EQ(drv.names(), Names{"rf_init_device_number"}) << c.field;
        EXPECT_EQ(drv.calls[0].args, Args{c.number}) << c.field;
        EXPECT_EQ(sink.hint, Msg(53));
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(PortSetDlgTest, ADeviceMarkThatIsNotTwoBytesIsRefusedWithABox) {
    for (const char *field : {"", "1", "12"}) {
        host.clear();
        dlg->SetDlgItemText(1059, field);
        dlg->Click(1064);
        ASSERT_EQ(host.boxes.size(), 1u) << field;
        EXPECT_EQ(host.boxes[0].text, QStringLiteral("请输满2个字节的设备标记"));
        EXPECT_EQ(host.boxes[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(host.boxes[0].style & 0xF0, unsigned(platform::MB_ICONERROR));
    }
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(sink.hint, kBefore);
}

TEST_F(PortSetDlgTest, BeepSendsTheDurationAndAnEmptyFieldSendsNothing) {
    dlg->SetDlgItemText(1060, "FF");
    dlg->Click(1067);
    ASSERT_EQ(drv.names(), Names{"rf_beep"});
    EXPECT_EQ(drv.calls[0].args, (Args{0, 255}));
    EXPECT_EQ(sink.hint, Msg(54));

    drv.clearCalls();
    sink.hint = kBefore;
    dlg->SetDlgItemText(1060, "");
    dlg->Click(1067);
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(sink.hint, Msg(54));

    drv.setStatus("rf_beep", 3);
    dlg->SetDlgItemText(1060, "5");
    dlg->Click(1067);
    EXPECT_EQ(drv.calls.back().args, (Args{0, 5}));
    EXPECT_EQ(sink.hint, Error(3, "rf_beep"));
}

TEST_F(PortSetDlgTest, AntennaFollowsTheRadioButtons) {
    dlg->Click(1069);
    EXPECT_EQ(drv.calls.back().args, (Args{0, 1}));
    EXPECT_EQ(sink.hint, Msg(55));
    dlg->Click(1071);
    EXPECT_FALSE(dlg->IsChecked(1070));
    dlg->Click(1069);
    EXPECT_EQ(drv.calls.back().args, (Args{0, 0}));
    EXPECT_EQ(drv.names(), (Names{"rf_antenna_sta", "rf_antenna_sta"}));
}

TEST_F(PortSetDlgTest, LightSendsTheChosenColourIndex) {
    for (int colour : {0, 2, 3}) {
        dlg->SelectIndex(1054, colour);
        dlg->Click(1068);
        EXPECT_EQ(drv.calls.back().name, "rf_light");
        EXPECT_EQ(drv.calls.back().args, (Args{0, colour}));
        EXPECT_EQ(sink.hint, Msg(56));
    }
    drv.setStatus("rf_light", 0x20);
    dlg->Click(1068);
    EXPECT_EQ(sink.hint, Error(0x20, "rf_light"));
}

TEST_F(PortSetDlgTest, ReadClockFillsThePickersAndTheReadersWeekdayWithoutThePort) {
    testing_support::SetPortOpen(false);
    drv.on<&CReaderDriver::ReadTime>([](int, unsigned char *rec, unsigned char *len) {
        const unsigned char time[7] = {0x50, 0x12, 0x31, 0x05, 0x23, 0x59, 0x58};
        std::memcpy(rec, time, 7);
        *len = 7;
        return 0;
    });
    dlg->Click(1186);
    EXPECT_EQ(drv.names(), Names{"ReadTime"});
    EXPECT_EQ(dlg->DatePicker()->date(), QDate(2050, 12, 31));
    EXPECT_EQ(dlg->TimePicker()->time(), QTime(23, 59, 58));
    EXPECT_EQ(Text(1191), QStringLiteral("星期 5 ")) << "the reader's weekday, not the date's";
    EXPECT_EQ(sink.hint, kBefore) << "reading the clock reports no success";
    EXPECT_EQ(sink.logNames(), QStringList{"ReadTime"});
}

TEST_F(PortSetDlgTest, AFailedOrNonsenseClockReadLeavesThePickersAlone) {
    const QDate date = dlg->DatePicker()->date();
    const QTime time = dlg->TimePicker()->time();
    drv.setStatus("ReadTime", 0x0B);
    dlg->Click(1186);
    EXPECT_EQ(sink.hint, Error(0x0B, "ReadTime"));

    drv.on<&CReaderDriver::ReadTime>([](int, unsigned char *rec, unsigned char *len) {
        const unsigned char nonsense[7] = {0x26, 0x13, 0x45, 0x09, 0x77, 0x88, 0x99};
        std::memcpy(rec, nonsense, 7);
        *len = 7;
        return 0;
    });
    host.clear();
    dlg->Click(1186);
    EXPECT_EQ(dlg->DatePicker()->date(), date);
    EXPECT_EQ(dlg->TimePicker()->time(), time);
    EXPECT_EQ(Text(1191), QStringLiteral("星期 7 "));
    EXPECT_TRUE(sink.hint.startsWith("Error: ")) << sink.hint.toStdString();
    EXPECT_EQ(host.beeps.size(), 1u);
}

TEST_F(PortSetDlgTest, WriteClockSendsTheBcdRecordOfThePickers) {
    testing_support::SetPortOpen(false);
    ClockRecord sent{};
    drv.on<&CReaderDriver::WriteTime>([&sent](int, const unsigned char *rec) {
        std::memcpy(sent.data(), rec, 7);
        return 0;
    });
    dlg->DatePicker()->setDate(QDate(2023, 1, 1)); // a Sunday
    dlg->TimePicker()->setTime(QTime(9, 8, 7));
    dlg->Click(1187);
    EXPECT_EQ(drv.names(), Names{"WriteTime"});
    EXPECT_EQ(sent, (ClockRecord{0x23, 0x01, 0x01, 0x07, 0x09, 0x08, 0x07}));
    EXPECT_EQ(sink.hint, kBefore);
    EXPECT_EQ(sink.logNames(), QStringList{"WriteTime"});

    drv.on<&CReaderDriver::WriteTime>([](int, const unsigned char *) { return 0x31; });
    dlg->Click(1187);
    EXPECT_EQ(sink.hint, Error(0x31, "WriteTime"));
}

// What an operator does to a check box: a click, a double click (and its
// release), the space bar.
void OperatorToggles(QWidget *box) {
    const QPointF centre = QRectF(box->rect()).center();
    const QPointF global = box->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    for (QEvent *e : std::initializer_list<QEvent *>{&press, &release, &twice, &release, &space, &spaceUp})
        QApplication::sendEvent(box, e);
}

TEST_F(PortSetDlgTest, SupportCardBoxesIgnoreTheOperator) {
    dlg->show();
    // The same input toggles an ordinary box of the same size three times.
    QCheckBox plain("Mifare_UltraLight", dlg.get());
    plain.setGeometry(dlg->GetDlgItem(1214)->geometry());
    plain.show();
    int toggles = 0;
    QObject::connect(&plain, &QCheckBox::toggled, &plain, [&toggles] { ++toggles; });
    OperatorToggles(&plain);
    ASSERT_EQ(toggles, 3);

    for (int id = 1213; id <= 1226; ++id) OperatorToggles(dlg->GetDlgItem(id));
    EXPECT_TRUE(CheckedSupportBoxes().empty());

    ModelAnswers("RF-EUL", 6);
    dlg->Click(1066);
    for (int id = 1213; id <= 1226; ++id) OperatorToggles(dlg->GetDlgItem(id));
    EXPECT_EQ(CheckedSupportBoxes(), (std::vector<int>{1213, 1214, 1215, 1216}));
}

TEST_F(PortSetDlgTest, TabAndShiftTabLeaveASupportCardBox) {
    dlg->show();
    dlg->activateWindow();
    QWidget *box = dlg->GetDlgItem(1213);
    ASSERT_NE(box, nullptr);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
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
    ModelAnswers(QByteArray("RF-\xD6\xD0\xCE\xC4", 7), 7); // "RF-" and 中文 in GBK
    dlg->Click(1066);
    EXPECT_EQ(Text(1056), QStringLiteral("RF-中文"));
}

TEST_F(PortSetDlgTest, TheDateShowsWholeInBothLanguages) {
    for (int lang : {0, 1}) {
        g_nLanguage = lang;
        host.date = QDate(2024, 9, 25); // a Wednesday in September: the longest English names
        Open();
        dlg->show();
        QCoreApplication::processEvents();
        auto *field = dlg->DatePicker()->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->contentsRect().width())
            << "language " << lang << ": " << field->text().toStdString();
    }
}

} // namespace
