// The PC/SC readers in the port settings panel: listed after the serial
// ports from a lister the test gives, following readers plugged in and
// out, the line that says why none is offered, the choice kept in the
// settings, and Connect naming the chosen reader to the driver (or, for a
// driver without the choice, opening the serial port).
#include "ui/settings/T135_PortSetIds.h"
#include "ui/settings/CPortSetDlg.h"

#include "app/Settings.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/shell/Messages.h"
#include "ui/shell/StatusWords.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using testing_support::RecordingHost;
using testing_support::RecordingSink;
using testing_support::ScriptedDriver;
using State = ReaderListing::State;

using namespace ids::port_set;

namespace {

const QString kContactless = QStringLiteral("ACME Contactless Reader [PICC] 00 00");
const QString kContact = QStringLiteral("ACME Contact Reader 01 00");

// What rf_pcsc_choose was given, call by call (nothing: a null pointer).
std::vector<std::optional<std::string>> g_choices;
int VORLIX_API RecordChoice(const char *name) {
    g_choices.push_back(name ? std::optional<std::string>(name) : std::nullopt);
    return 0;
}
int VORLIX_API NoReaders(char *names, int size, int *len) {
    if (size > 0) names[0] = '\0';
    *len = 1;
    return 0;
}

class PortSetReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestContext().SetLanguage(0);
        g_choices.clear();
        testing_support::SetPortOpen(false);
        TheSettings() = Settings{};
        TheSettings().ComPort = 3;
        TheSettings().BaudRate = 2;
        listing = {State::Listed, {kContactless, kContact}, 0};
    }
    void TearDown() override {
        dlg.reset();
        TheDriver().rf_pcsc_choose = nullptr;
        TheDriver().rf_pcsc_readers = nullptr;
        testing_support::SetPortOpen(false);
        testing_support::TestContext().SetLanguage(0);
    }
    // A driver that offers the PC/SC choice; the scripted one has none.
    void OfferTheChoice() {
        TheDriver().rf_pcsc_choose = &RecordChoice;
        TheDriver().rf_pcsc_readers = &NoReaders;
    }
    void Open() {
        dlg = std::make_unique<CPortSetDlg>(nullptr, [this] {
            ++asked;
            return listing;
        });
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
    }
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < dlg->Combo(kPort)->count(); ++i) items << dlg->Combo(kPort)->itemText(i);
        return items;
    }
    static QStringList SerialPorts() {
        QStringList ports;
        for (int port = 1; port <= 8; ++port) ports << QStringLiteral("COM%1").arg(port);
        return ports;
    }
    int IndexOf(const QString &text) const { return dlg->Combo(kPort)->findText(text); }

    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    ReaderListing listing;
    int asked = 0;
    std::unique_ptr<CPortSetDlg> dlg;
};

} // namespace

TEST_F(PortSetReadersTest, TheReadersFollowTheSerialPortsByTheirNames) {
    Open();
    EXPECT_EQ(Items(), (SerialPorts() + QStringList{kContactless, kContact}));
    EXPECT_EQ(dlg->Combo(kPort)->currentText(), "COM3") << "the serial port stays chosen";
    EXPECT_TRUE(dlg->GetDlgItemText(kPcscState).contains('2')) << dlg->GetDlgItemText(kPcscState).toStdString();
}

// Where there is no reader to offer, the line under the list says why and
// the list holds the serial ports alone.
TEST_F(PortSetReadersTest, AnEmptyPcscPartSaysWhy) {
    struct Case {
        ReaderListing listing;
        QString says;
    };
    testing_support::TestContext().SetLanguage(1);
    const Case cases[] = {
        {{State::Listed, {}, 0}, Msg(MsgId::PcscNoReader)},
        {{State::NoService, {}, 0x0F}, Msg(MsgId::PcscNoService)},
        {{State::NoChoice, {}, 0}, Msg(MsgId::PcscNoChoice)},
        {{State::Failed, {}, 0x15}, Msg(MsgId::PcscListFailed) + ": " + StatusWithWords(0x15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        listing = c.listing;
        Open();
        EXPECT_EQ(Items(), SerialPorts());
        EXPECT_EQ(dlg->GetDlgItemText(kPcscState), c.says);
    }
    // The reasons are distinct, and none is the text of a list with readers.
    QStringList reasons;
    for (const Case &c : cases) reasons << c.says;
    reasons.removeDuplicates();
    EXPECT_EQ(reasons.size(), int(std::size(cases)));
}

// Plugged in and out while the panel is open: the list changes, the chosen
// reader stays chosen (listed as not connected while it is away), and the
// serial port chosen stays chosen.
TEST_F(PortSetReadersTest, TheListFollowsReadersPluggedInAndOut) {
    listing = {State::Listed, {kContact}, 0};
    Open();
    dlg->SelectAndNotify(kPort, IndexOf(kContact));
    ASSERT_EQ(TheSettings().PcscReader, kContact);

    listing.names = {kContactless, kContact};
    dlg->RefreshReaders();
    EXPECT_EQ(Items(), (SerialPorts() + QStringList{kContactless, kContact}));
    EXPECT_EQ(dlg->Combo(kPort)->currentText(), kContact);

    listing.names = {kContactless};
    dlg->RefreshReaders();
    const QString away = kContact + ' ' + Msg(MsgId::PcscReaderAbsent);
    EXPECT_EQ(Items(), (SerialPorts() + QStringList{kContactless, away}));
    EXPECT_EQ(dlg->Combo(kPort)->currentText(), away);
    EXPECT_EQ(TheSettings().PcscReader, kContact) << "unplugging changes no choice";

    listing.names = {kContactless, kContact};
    dlg->RefreshReaders();
    EXPECT_EQ(dlg->Combo(kPort)->currentText(), kContact);

    dlg->SelectAndNotify(kPort, 5);
    listing = {State::NoService, {}, 0x0F};
    dlg->RefreshReaders();
    EXPECT_EQ(Items(), SerialPorts());
    EXPECT_EQ(dlg->Combo(kPort)->currentText(), "COM6");
    EXPECT_EQ(dlg->GetDlgItemText(kPcscState), Msg(MsgId::PcscNoService));
}

// The panel asks again by itself while it is open, without the operator.
TEST_F(PortSetReadersTest, ThePanelAsksAgainWhileOpen) {
    listing = {State::Listed, {}, 0};
    Open();
    dlg->show();
    listing.names = {kContactless};
    QElapsedTimer waited;
    waited.start();
    while (Items().size() == 8 && waited.elapsed() < 20 * CPortSetDlg::kReaderPollMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(Items(), (SerialPorts() + QStringList{kContactless}));
    EXPECT_GE(asked, 2);
}

// The reader chosen is kept by name; a serial port chosen again forgets it
// and keeps its own number.
TEST_F(PortSetReadersTest, TheChoiceIsKeptInTheSettings) {
    Open();
    dlg->SelectAndNotify(kPort, IndexOf(kContactless));
    EXPECT_EQ(TheSettings().PcscReader, kContactless);
    EXPECT_EQ(TheSettings().ComPort, 3u);
    EXPECT_EQ(dlg->Combo(kPort)->toolTip(), kContactless) << "the whole name, which the list may cut";
    dlg->SelectAndNotify(kBaud, 6);
    EXPECT_EQ(TheSettings().PcscReader, kContactless) << "the rate leaves the reader chosen";
    dlg->SelectAndNotify(kPort, 0);
    EXPECT_EQ(TheSettings().PcscReader, QString());
    EXPECT_EQ(TheSettings().ComPort, 1u);
    EXPECT_EQ(dlg->Combo(kPort)->toolTip(), QString());

    // A panel opened later shows the reader stored.
    TheSettings().PcscReader = kContact;
    Open();
    EXPECT_EQ(dlg->Combo(kPort)->currentText(), kContact);
}

// Connect names the chosen reader to the driver before rf_init_com, and the
// status bar shows the reader; with a serial port chosen again the driver's
// own choice comes back and the bar shows the port.
TEST_F(PortSetReadersTest, ConnectNamesTheChosenReaderToTheDriver) {
    OfferTheChoice();
    Open();
    dlg->SelectAndNotify(kPort, IndexOf(kContactless));
    dlg->Click(kConnect);
    EXPECT_EQ(g_choices, (std::vector<std::optional<std::string>>{kContactless.toStdString()}));
    EXPECT_EQ(drv.names(), std::vector<std::string>{"rf_init_com"});
    EXPECT_TRUE(ThePort().IsOpen());
    EXPECT_EQ(sink.reader, kContactless);
    EXPECT_EQ(sink.hint, Msg(MsgId::Connected));

    dlg->SelectAndNotify(kPort, 1);
    dlg->Click(kConnect);
    EXPECT_EQ(g_choices.back(), std::nullopt);
    EXPECT_EQ(sink.reader, QString());
    EXPECT_EQ(sink.port, 2);
}

// A driver older than the choice: no reader is offered, the line says why,
// and Connect opens the serial port even with a reader stored from before.
TEST_F(PortSetReadersTest, ADriverWithoutTheChoiceOpensTheSerialPort) {
    TheSettings().PcscReader = kContact;
    dlg = std::make_unique<CPortSetDlg>(); // the default lister asks the driver, which has no list
    ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
    EXPECT_EQ(Items(), SerialPorts());
    EXPECT_EQ(dlg->Combo(kPort)->currentText(), "COM3");
    EXPECT_EQ(dlg->GetDlgItemText(kPcscState), Msg(MsgId::PcscNoChoice));
    dlg->Click(kConnect);
    ASSERT_EQ(drv.names(), std::vector<std::string>{"rf_init_com"});
    EXPECT_EQ(drv.calls[0].args, (std::vector<long long>{3, 19200}));
    EXPECT_EQ(sink.reader, QString());
    EXPECT_EQ(sink.port, 3);
}

// The names in the driver's list: each ends with a zero byte, the list with
// an empty name; nothing past the length given is read, and a name the
// length cuts off is no name.
TEST(ReaderNames, AreReadUpToTheEmptyNameWithinTheLength) {
    struct Case {
        const char *what;
        std::string bytes;
        int length; // given to the reader of the list
        QStringList names;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"two readers", "Reader A 00 00\0Reader B 01 00\0\0"s, 32, {"Reader A 00 00", "Reader B 01 00"}},
        {"no reader", "\0"s, 1, {}},
        {"nothing at all", ""s, 0, {}},
        {"the end cut off", "Reader A\0Reader B"s, 17, {"Reader A"}},
        {"the length ends inside a name", "Reader A\0Reader B\0\0"s, 12, {"Reader A"}},
        {"after the empty name nothing counts", "Reader A\0\0Reader B\0\0"s, 21, {"Reader A"}},
        {"UTF-8 names", "读卡器 0\0\0"s, 13, {QStringLiteral("读卡器 0")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReaderNamesOf(c.bytes.data(), c.length), c.names) << c.what;
}

namespace {
// A driver list longer than the first room the program gives.
std::string g_driverList;
int g_driverStatus = 0;
int VORLIX_API ListOfTheDriver(char *names, int size, int *len) {
    *len = static_cast<int>(g_driverList.size());
    if (g_driverStatus != 0) return g_driverStatus;
    if (*len > size) return 0x03;
    std::copy(g_driverList.begin(), g_driverList.end(), names);
    return 0;
}
} // namespace

TEST(DriverReaderList, AsksAgainWithTheRoomALongListNeedsAndTellsTheServiceMissing) {
    ScriptedDriver drv;
    TheDriver().rf_pcsc_choose = &RecordChoice;
    TheDriver().rf_pcsc_readers = &ListOfTheDriver;
    QStringList many;
    for (int i = 0; i < 200; ++i) many << QStringLiteral("Reader with a long name number %1 00 00").arg(i);
    g_driverList.clear();
    for (const QString &name : many) g_driverList += name.toStdString() + '\0';
    g_driverList += '\0';
    ASSERT_GT(g_driverList.size(), 4096u) << "the list must not fit the first room";
    g_driverStatus = 0;
    EXPECT_EQ(ListDriverReaders(TheDriver()), (ReaderListing{State::Listed, many, 0}));

    g_driverStatus = 0x0F;
    EXPECT_EQ(ListDriverReaders(TheDriver()).state, State::NoService);
    g_driverStatus = 0x15;
    EXPECT_EQ(ListDriverReaders(TheDriver()), (ReaderListing{State::Failed, {}, 0x15}));

    TheDriver().rf_pcsc_choose = nullptr;
    TheDriver().rf_pcsc_readers = nullptr;
    EXPECT_EQ(ListDriverReaders(TheDriver()).state, State::NoChoice);
}
