// The PC/SC reader chosen in the port settings, end to end: the real driver
// library lists the readers of the real pcscd, among them vsmartcard's vpcd
// reader, at whose first slot `vorlix-bench serve` presents the Mifare
// Classic 1K card of a temporary bench; the operator picks that reader in
// the panel and connects, and the Mifare 1K panel's find card reaches the
// served card. The pcscd that runs is used, or one is started here
// (`pcscd -f`, stopped by its process id at the end); where neither can be,
// the tests skip and say why.
#include "app/Settings.h"
#include "ui/panels/iso14443a/T104_MifareS50Ids.h"
#include "support/TestContext.h"
#include "ui/settings/T135_PortSetIds.h"
#include "support/BenchPanelTest.h"
#include "support/PcscDaemon.h"
#include "ui/panels/iso14443a/CMifareS50Dlg.h"
#include "ui/settings/CPortSetDlg.h"
#include "ui/shell/CReaderPort.h"
#include "ui/shell/Messages.h"
#include "ui/shell/StatusWords.h"

#include <winscard.h>

#include <QComboBox>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>


namespace {

using namespace std::chrono_literals;
using testing_support::PcscDaemon;

// The service for this program: the pcscd that runs, or one started here
// (and stopped by its process id, never another).
class Service : public ::testing::Environment {
public:
    static Service *instance;

    void SetUp() override {
        instance = this;
        if (!PcscDaemon::Runs()) m_why = m_daemon.Start();
        if (!m_why.empty()) return;
        const std::vector<std::string> vpcdSlots = PcscDaemon::VpcdSlots();
        if (vpcdSlots.empty()) {
            m_why = PcscDaemon::kNoVpcd;
            return;
        }
        m_slot = vpcdSlots.front();
    }
    void TearDown() override { m_daemon.Stop(); }

    const std::string &WhyNot() const { return m_why; }
    const std::string &Slot() const { return m_slot; }
    bool StartedHere() const { return m_daemon.Started(); }
    void Stop() { m_daemon.Stop(); }

private:
    PcscDaemon m_daemon;
    std::string m_why;
    std::string m_slot;
};

Service *Service::instance = nullptr;
::testing::Environment *const g_service = ::testing::AddGlobalTestEnvironment(new Service);

// The UID of the card in the reader as another PC/SC program reads it
// (GET DATA), in hex; empty when it cannot.
QString UidByAnotherProgram(const std::string &reader) {
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) return {};
    SCARDHANDLE card = 0;
    DWORD protocol = 0;
    QString uid;
    if (SCardConnect(context, reader.c_str(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &card,
                     &protocol) == SCARD_S_SUCCESS) {
        const BYTE getUid[] = {0xFF, 0xCA, 0x00, 0x00, 0x00};
        BYTE answer[258] = {};
        DWORD length = sizeof answer;
        const SCARD_IO_REQUEST *pci = protocol == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
        if (SCardTransmit(card, pci, getUid, sizeof getUid, nullptr, answer, &length) == SCARD_S_SUCCESS &&
            length >= 2 && answer[length - 2] == 0x90 && answer[length - 1] == 0x00)
            uid = QByteArray(reinterpret_cast<const char *>(answer), int(length) - 2).toHex().toUpper();
        SCardDisconnect(card, SCARD_LEAVE_CARD);
    }
    SCardReleaseContext(context);
    return uid;
}

class PcscReaderChoiceTest : public testing_support::BenchPanelTest {
protected:
    void SetUp() override {
        if (!Service::instance->WhyNot().empty()) GTEST_SKIP() << Service::instance->WhyNot();
        BenchPanelTest::SetUp();
        TheSettings() = Settings{};
        TheSettings().ComPort = 1;
        qunsetenv("VORLIX_READER"); // the panel's choice alone
    }
    void TearDown() override {
        if (ThePort().IsOpen()) ThePort().Close();
        if (m_serve.state() != QProcess::NotRunning) {
            m_serve.terminate(); // its own process, by the handle that started it
            if (!m_serve.waitForFinished(10000)) m_serve.kill();
            m_serve.waitForFinished(5000);
        }
        if (!Service::instance->WhyNot().empty()) return;
        PcscDaemon::ReaderShows(Slot(), false);
        TheDriver().rf_pcsc_choose(nullptr); // the library's choice lives as long as the library
        BenchPanelTest::TearDown();
        TheSettings() = Settings{};
    }
    const std::string &Slot() const { return Service::instance->Slot(); }

    // The demo card in the field, presented at the vpcd reader's first slot.
    void Serve() {
        ASSERT_TRUE(PcscDaemon::ReaderShows(Slot(), false)) << "a card of another program lies there";
        Bench({"place", "demo-1k", "field"});
        m_serve.setProgram(binDir + "/vorlix-bench");
        m_serve.setArguments({"serve", "field"});
        m_serve.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_serve.setStandardOutputFile(QProcess::nullDevice());
        m_serve.start();
        ASSERT_TRUE(m_serve.waitForStarted(10000));
        ASSERT_TRUE(PcscDaemon::ReaderShows(Slot(), true)) << "the served card never showed";
    }

    QProcess m_serve;
};

} // namespace

TEST_F(PcscReaderChoiceTest, TheServedReaderChosenInThePortSettingsReachesTheServedCard) {
    Serve();
    const QString uid = UidByAnotherProgram(Slot());
    ASSERT_FALSE(uid.isEmpty()) << "another program could not read the served card's UID";

    CPortSetDlg settings;
    ASSERT_TRUE(settings.Create(testing_support::TestContext()));
    const QString slot = QString::fromStdString(Slot());
    const int index = settings.Combo(ids::port_set::kPort)->findData(slot);
    ASSERT_GE(index, 0) << "the served reader is not in the port list";
    const std::vector<std::string> readers = PcscDaemon::ReaderNames();
    EXPECT_EQ(settings.GetDlgItemText(ids::port_set::kPcscState),
              MsgF(MsgId::PcscReadersListed, static_cast<long long>(readers.size())));

    settings.SelectAndNotify(ids::port_set::kPort, index);
    EXPECT_EQ(TheSettings().PcscReader, slot);
    settings.Click(ids::port_set::kConnect);
    ASSERT_EQ(sink.hint, Msg(MsgId::Connected));
    EXPECT_TRUE(ThePort().IsOpen());
    EXPECT_EQ(sink.reader, slot) << "the status bar names the reader";

    CMifareS50Dlg panel;
    ASSERT_TRUE(panel.Create(testing_support::TestContext()));
    panel.Click(ids::mifare_s50::kRequest);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(panel.GetDlgItemText(ids::mifare_s50::kSerial), uid);
}

// A reader chosen that is not there fails the Connect in words; the serial
// port chosen again reaches the virtual reader's card on the bench.
TEST_F(PcscReaderChoiceTest, AReaderGoneFailsTheConnectAndTheSerialPortGoesBackToTheVirtualReader) {
    Bench({"place", "demo-1k", "field"});
    TheSettings().PcscReader = QStringLiteral("Tolvane test reader that is not there");
    CPortSetDlg settings;
    ASSERT_TRUE(settings.Create(testing_support::TestContext()));
    settings.Click(ids::port_set::kConnect);
    EXPECT_TRUE(sink.hint.contains(StatusWords(0x10))) << sink.hint.toStdString();
    EXPECT_FALSE(ThePort().IsOpen());

    settings.SelectAndNotify(ids::port_set::kPort, 0);
    EXPECT_EQ(TheSettings().PcscReader, QString());
    settings.Click(ids::port_set::kConnect);
    ASSERT_EQ(sink.hint, Msg(MsgId::Connected));
    EXPECT_EQ(sink.port, 1);
    CMifareS50Dlg panel;
    ASSERT_TRUE(panel.Create(testing_support::TestContext()));
    panel.Click(ids::mifare_s50::kRequest);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
}

// Last, as it stops the service: only a pcscd this program started.
TEST_F(PcscReaderChoiceTest, TheServiceGoneEmptiesThePcscPartAndSaysWhy) {
    if (!Service::instance->StartedHere()) GTEST_SKIP() << "pcscd was running already: only one started here is stopped";
    CPortSetDlg settings;
    ASSERT_TRUE(settings.Create(testing_support::TestContext()));
    ASSERT_GE(settings.Combo(ids::port_set::kPort)->findData(QString::fromStdString(Slot())), 0);
    Service::instance->Stop();
    settings.RefreshReaders();
    EXPECT_EQ(settings.Combo(ids::port_set::kPort)->findData(QString::fromStdString(Slot())), -1);
    EXPECT_EQ(settings.GetDlgItemText(ids::port_set::kPcscState), Msg(MsgId::PcscNoService));
}
