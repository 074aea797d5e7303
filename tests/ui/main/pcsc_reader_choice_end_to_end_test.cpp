// The PC/SC reader chosen in the port settings, end to end: the real driver
// library lists the readers of the real pcscd, among them vsmartcard's vpcd
// reader, at whose first slot `vorlix-bench serve` presents the Mifare
// Classic 1K card of a temporary bench; the operator picks that reader in
// the panel and connects, and the Mifare 1K panel's find card reaches the
// served card. The pcscd that runs is used, or one is started here
// (`pcscd -f`, stopped by its process id at the end); where neither can be,
// the tests skip and say why.
#include "resources/templates/ids/T104_MifareS50Ids.h"
#include "resources/templates/ids/T135_PortSetIds.h"
#include "support/BenchPanelTest.h"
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
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace std::chrono_literals;

// The readers pcscd lists; nothing when it does not answer.
std::optional<std::vector<std::string>> ServiceReaders() {
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) return std::nullopt;
    std::vector<std::string> readers;
    DWORD size = 0;
    LONG rv = SCardListReaders(context, nullptr, nullptr, &size);
    if (rv == SCARD_S_SUCCESS && size > 0) {
        std::vector<char> names(size);
        rv = SCardListReaders(context, nullptr, names.data(), &size);
        for (const char *n = names.data(); rv == SCARD_S_SUCCESS && n < names.data() + names.size() && *n;
             n += std::strlen(n) + 1)
            readers.emplace_back(n);
    }
    SCardReleaseContext(context);
    if (rv != SCARD_S_SUCCESS && rv != SCARD_E_NO_READERS_AVAILABLE) return std::nullopt;
    return readers;
}

// The service for this program: the pcscd that runs, or one started here.
class Service : public ::testing::Environment {
public:
    static Service *instance;

    void SetUp() override {
        instance = this;
        if (!ServiceReaders()) Start();
        const auto readers = ServiceReaders();
        if (!readers) {
            if (m_why.empty()) m_why = "the PC/SC service does not run and could not be started";
            return;
        }
        std::vector<std::string> vpcdSlots;
        for (const std::string &r : *readers)
            if (r.rfind("Virtual PCD", 0) == 0) vpcdSlots.push_back(r);
        std::sort(vpcdSlots.begin(), vpcdSlots.end());
        if (vpcdSlots.empty()) {
            m_why = "the PC/SC service has no vpcd reader (install vsmartcard-vpcd)";
            return;
        }
        m_slot = vpcdSlots.front();
    }
    void TearDown() override { Stop(); }

    const std::string &WhyNot() const { return m_why; }
    const std::string &Slot() const { return m_slot; }
    bool StartedHere() const { return m_pid > 0; }

    // Stops the pcscd started here (never another).
    void Stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 100 && ::waitpid(m_pid, nullptr, WNOHANG) != m_pid; ++i) std::this_thread::sleep_for(50ms);
        if (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    void Start() {
        const char *program = nullptr;
        for (const char *c : {"/usr/sbin/pcscd", "/usr/local/sbin/pcscd"})
            if (::access(c, X_OK) == 0) program = c;
        if (!program) {
            m_why = "pcscd is not installed (tools/deps.sh installs it)";
            return;
        }
        if (::geteuid() != 0 && ::access("/run/pcscd", W_OK) != 0) {
            m_why = "pcscd does not run, and this user may not start one (it needs /run/pcscd)";
            return;
        }
        char *argv[] = {const_cast<char *>(program), const_cast<char *>("-f"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            m_why = std::string("pcscd could not be started: ") + std::strerror(failed);
            return;
        }
        m_pid = pid;
        for (int i = 0; i < 100 && !ServiceReaders(); ++i) std::this_thread::sleep_for(50ms);
    }

    pid_t m_pid = -1;
    std::string m_why;
    std::string m_slot;
};

Service *Service::instance = nullptr;
::testing::Environment *const g_service = ::testing::AddGlobalTestEnvironment(new Service);

// Whether the reader shows a card (or none), within a few seconds.
bool ReaderShows(const std::string &reader, bool card) {
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) return false;
    bool shown = false;
    for (int i = 0; i < 50 && !shown; ++i) {
        SCARD_READERSTATE state{};
        state.szReader = reader.c_str();
        state.dwCurrentState = SCARD_STATE_UNAWARE;
        if (SCardGetStatusChange(context, 0, &state, 1) == SCARD_S_SUCCESS)
            shown = ((state.dwEventState & SCARD_STATE_PRESENT) != 0) == card;
        if (!shown) std::this_thread::sleep_for(200ms);
    }
    SCardReleaseContext(context);
    return shown;
}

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
        ReaderShows(Slot(), false);
        TheDriver().rf_pcsc_choose(nullptr); // the library's choice lives as long as the library
        BenchPanelTest::TearDown();
        TheSettings() = Settings{};
    }
    const std::string &Slot() const { return Service::instance->Slot(); }

    // The demo card in the field, presented at the vpcd reader's first slot.
    void Serve() {
        ASSERT_TRUE(ReaderShows(Slot(), false)) << "a card of another program lies there";
        Bench({"place", "demo-1k", "field"});
        m_serve.setProgram(binDir + "/vorlix-bench");
        m_serve.setArguments({"serve", "field"});
        m_serve.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_serve.setStandardOutputFile(QProcess::nullDevice());
        m_serve.start();
        ASSERT_TRUE(m_serve.waitForStarted(10000));
        ASSERT_TRUE(ReaderShows(Slot(), true)) << "the served card never showed";
    }

    QProcess m_serve;
};

} // namespace

TEST_F(PcscReaderChoiceTest, TheServedReaderChosenInThePortSettingsReachesTheServedCard) {
    Serve();
    const QString uid = UidByAnotherProgram(Slot());
    ASSERT_FALSE(uid.isEmpty()) << "another program could not read the served card's UID";

    CPortSetDlg settings;
    ASSERT_TRUE(settings.Create());
    const QString slot = QString::fromStdString(Slot());
    const int index = settings.Combo(ids::port_set::kPort)->findData(slot);
    ASSERT_GE(index, 0) << "the served reader is not in the port list";
    const auto readers = ServiceReaders();
    ASSERT_TRUE(readers);
    EXPECT_EQ(settings.GetDlgItemText(ids::port_set::kPcscState),
              MsgF(MsgId::PcscReadersListed, static_cast<long long>(readers->size())));

    settings.SelectAndNotify(ids::port_set::kPort, index);
    EXPECT_EQ(TheSettings().PcscReader, slot);
    settings.Click(ids::port_set::kConnect);
    ASSERT_EQ(sink.hint, Msg(MsgId::Connected));
    EXPECT_TRUE(ThePort().IsOpen());
    EXPECT_EQ(sink.reader, slot) << "the status bar names the reader";

    CMifareS50Dlg panel;
    ASSERT_TRUE(panel.Create());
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
    ASSERT_TRUE(settings.Create());
    settings.Click(ids::port_set::kConnect);
    EXPECT_TRUE(sink.hint.contains(StatusWords(0x10))) << sink.hint.toStdString();
    EXPECT_FALSE(ThePort().IsOpen());

    settings.SelectAndNotify(ids::port_set::kPort, 0);
    EXPECT_EQ(TheSettings().PcscReader, QString());
    settings.Click(ids::port_set::kConnect);
    ASSERT_EQ(sink.hint, Msg(MsgId::Connected));
    EXPECT_EQ(sink.port, 1);
    CMifareS50Dlg panel;
    ASSERT_TRUE(panel.Create());
    panel.Click(ids::mifare_s50::kRequest);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
}

// Last, as it stops the service: only a pcscd this program started.
TEST_F(PcscReaderChoiceTest, TheServiceGoneEmptiesThePcscPartAndSaysWhy) {
    if (!Service::instance->StartedHere()) GTEST_SKIP() << "pcscd was running already: only one started here is stopped";
    CPortSetDlg settings;
    ASSERT_TRUE(settings.Create());
    ASSERT_GE(settings.Combo(ids::port_set::kPort)->findData(QString::fromStdString(Slot())), 0);
    Service::instance->Stop();
    settings.RefreshReaders();
    EXPECT_EQ(settings.Combo(ids::port_set::kPort)->findData(QString::fromStdString(Slot())), -1);
    EXPECT_EQ(settings.GetDlgItemText(ids::port_set::kPcscState), Msg(MsgId::PcscNoService));
}
