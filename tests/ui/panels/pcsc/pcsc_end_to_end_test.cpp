// The panels on the driver library with VORLIX_READER naming a PC/SC reader:
// through the real pcscd and vpcd to the cards of a bench that
// `vorlix-bench serve` presents, every operation through the panel's buttons,
// and what it writes checked in the bench file; scriptor, another PC/SC
// program, reading the same card; and what the operator reads on the hint
// line when the card leaves, another program holds the reader, the reader
// named is not there or the service stops.
#include "platform/Paths.h"
#include "support/TestContext.h"
#include "ui/panels/iso14443a/T104_MifareS50Ids.h"
#include "ui/panels/iso14443_4/T136_MifareProIds.h"
#include "ui/panels/iso14443a/T143_UltraLightIds.h"
#include "ui/panels/contact/T148_CpuCardIds.h"
#include "support/BenchPanelTest.h"
#include "support/ServedBench.h"
#include "ui/panels/contact/CCpuCardDlg.h"
#include "ui/panels/iso14443_4/CMifareProDlg.h"
#include "ui/panels/iso14443a/CMifareS50Dlg.h"
#include "ui/panels/iso14443a/CUltraLightDlg.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CReaderPort.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/CStatusPanelBar.h"
#include "ui/shell/CardTypes.h"
#include "ui/shell/Messages.h"
#include "ui/shell/PanelFactory.h"

#include <winscard.h>

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using testing_support::ServedBench;

::testing::Environment *const g_served = ::testing::AddGlobalTestEnvironment(new ServedBench);

const QString kTransportKey = QStringLiteral("FFFFFFFFFFFF");

class PcscPanelTest : public testing_support::BenchPanelTest {
protected:
    void SetUp() override {
        served = ServedBench::Instance();
        if (!served->WhyNot().empty()) GTEST_SKIP() << served->WhyNot();
        BenchPanelTest::SetUp();
        // vorlix-bench works on the served bench; the library on the PC/SC readers.
        qputenv("VORLIX_BENCH", QFile::encodeName(served->BenchPath()));
        qputenv("VORLIX_READER", QByteArray::fromStdString(served->FieldSlot()));
        qputenv("VORLIX_CONTACT_READER", QByteArray::fromStdString(served->ContactSlot()));
        platform::SetExecutableDirForTesting(dir.path()); // the command histories go there
    }
    void TearDown() override {
        BenchPanelTest::TearDown();
        for (const auto &[card, place] : laid) EXPECT_TRUE(served->TakeOff(card, place)) << card.toStdString();
        platform::SetExecutableDirForTesting(QString());
        qunsetenv("VORLIX_READER");
        qunsetenv("VORLIX_CONTACT_READER");
    }

    // Lays the card and opens the port on the PC/SC reader.
    void Start(const QString &card, const QString &place = QStringLiteral("field")) {
        ASSERT_TRUE(served->Lay(card, place)) << card.toStdString();
        laid.emplace_back(card, place);
        OpenPort();
    }
    void ExpectFailureSays(MsgId words, const char *what) const {
        EXPECT_TRUE(sink.hint.startsWith("Error: ")) << what << ": " << sink.hint.toStdString();
        EXPECT_TRUE(sink.hint.contains(Msg(words))) << what << ": " << sink.hint.toStdString();
    }
    // The panel's Mifare 1K card found and sector 0 read through window 1.
    void FindAndReadSectorZero(CMifareS50Dlg &dlg) {
        using namespace ids::mifare_s50;
        dlg.Click(kRequest);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
        dlg.SetDlgItemText(kWindows[0].key, kTransportKey);
        dlg.Click(kWindows[0].read);
        ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    }

    ServedBench *served = nullptr;
    std::vector<std::pair<QString, QString>> laid;
};

TEST_F(PcscPanelTest, MifareOneKilobytePanelFindsAuthenticatesReadsWritesAndRunsThePurse) {
    using namespace ids::mifare_s50;
    Start("demo-1k");
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));

    dlg.Click(kRequest);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(dlg.GetDlgItemText(kSerial), "5C3E9A21") << "the UID GET DATA gives";

    // A key the card does not have: the reader's 6300 after GENERAL AUTHENTICATE.
    dlg.SetDlgItemText(kWindows[0].key, "A0A1A2A3A4A5");
    dlg.Click(kWindows[0].read);
    ExpectFailureSays(MsgId::StatusAuthFailed, "a wrong key");
    EXPECT_TRUE(sink.hint.endsWith("rf_M1_authentication2")) << sink.hint.toStdString();

    // Sector 0: the manufacturer block starts with the UID; the transport
    // trailer reads key A as zeros, access bits FF 07 80 69 and key B.
    dlg.Click(kRequest);
    dlg.SetDlgItemText(kWindows[0].key, kTransportKey);
    dlg.Click(kWindows[0].read);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_TRUE(dlg.GetDlgItemText(kWindows[0].dataRows[0]).startsWith("5C3E9A21"));
    EXPECT_EQ(dlg.GetDlgItemText(kWindows[0].trailerKeyA), "000000000000");
    EXPECT_EQ(dlg.GetDlgItemText(kWindows[0].trailerAccessBits), "FF078069");
    EXPECT_EQ(dlg.GetDlgItemText(kWindows[0].trailerKeyB), "FFFFFFFFFFFF");

    // Sector 1, block 1 (block 5 of the card) written, in the bench file, read back.
    const QString pattern = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    dlg.SetDlgItemText(kWindows[1].key, kTransportKey);
    Choose(dlg, kWindows[1].sectorList, 1);
    Choose(dlg, kWindows[1].blockList, 1);
    dlg.SetDlgItemText(kWindows[1].dataRows[1], pattern);
    dlg.Click(kWindows[1].write);
    ASSERT_EQ(sink.hint, Msg(MsgId::WriteDone));
    EXPECT_EQ(served->BenchBlock("demo-1k", 5), pattern);
    dlg.SetDlgItemText(kWindows[1].dataRows[1], "");
    dlg.Click(kWindows[1].read);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(dlg.GetDlgItemText(kWindows[1].dataRows[1]), pattern);

    // The purse on sector 2, block 0 (block 8): 1000 + 50 - 30 through the
    // reader's value command.
    dlg.SetDlgItemText(kPurseKey, kTransportKey);
    Choose(dlg, kPurseSector, 2);
    Choose(dlg, kPurseBlock, 0);
    const struct {
        int button;
        const char *value;
        MsgId outcome;
    } steps[] = {{kInitialize, "1000", MsgId::PurseInitialized},
                 {kIncrement, "50", MsgId::Incremented},
                 {kDecrement, "30", MsgId::Decremented}};
    for (const auto &s : steps) {
        dlg.SetDlgItemText(kValueDec, s.value);
        dlg.Click(s.button);
        EXPECT_EQ(sink.hint, Msg(s.outcome)) << s.value;
    }
    dlg.Click(kBalance);
    EXPECT_EQ(sink.hint, Msg(MsgId::BalanceRead));
    EXPECT_EQ(dlg.GetDlgItemText(kValueDec), "1020");
    // A value block: the value (least significant byte first), its inverse,
    // the value again, then the block's address, its inverse, the address, its inverse.
    EXPECT_EQ(served->BenchBlock("demo-1k", 8), "FC03000003FCFFFFFC03000008F708F7");

    // A data block (sector 2, block 1) is no purse: the reader refuses the
    // value command and the block stays as it was.
    Choose(dlg, kPurseBlock, 1);
    for (int button : {kBalance, kIncrement}) {
        dlg.Click(button);
        ExpectFailureSays(MsgId::StatusNotValueBlock, "a purse operation on a data block");
    }
    EXPECT_EQ(served->BenchBlock("demo-1k", 9), QString(32, '0'));

    // Halt ends the card's session; the next read starts a new one and
    // authenticates again, as any PC/SC program would.
    dlg.Click(kHalt);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    dlg.Click(kWindows[0].read);
    EXPECT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(PcscPanelTest, UltraLightPanelFindsReadsAndWritesAPage) {
    using namespace ids::ultralight;
    Start("demo-ul");
    CUltraLightDlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));

    dlg.Click(kRequestAll);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(dlg.GetDlgItemText(kSerial), "04A35B12C46F80");

    // Page 0 is UID0..UID2 and BCC0 = 88h ^ UID0 ^ UID1 ^ UID2; page 1 UID3..UID6.
    dlg.Click(kReadCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(dlg.GetDlgItemText(kPage0), "04A35B74");
    EXPECT_EQ(dlg.GetDlgItemText(kPage1), "12C46F80");

    Choose(dlg, kPageList, 5);
    dlg.SetDlgItemText(PageField(5), "DEADBEEF");
    dlg.Click(kWritePage);
    ASSERT_EQ(sink.hint, Msg(MsgId::WriteDone));
    EXPECT_EQ(served->BenchBlock("demo-ul", 5), "DEADBEEF");
    dlg.SetDlgItemText(PageField(5), "");
    dlg.Click(kReadCard);
    EXPECT_EQ(dlg.GetDlgItemText(PageField(5)), "DEADBEEF");
}

// The ISO 14443-4 panel resets a type A and a type B CPU card and sends
// ISO 7816-4 commands: SELECT of the master file, READ BINARY of the file
// with short identifier 1 (32 bytes), each answered with 90 00.
TEST_F(PcscPanelTest, Iso14443_4PanelResetsAndSends) {
    using namespace ids::mifare_pro;
    const struct {
        const char *card;
        CardCode code;
        int idField;
        const char *id;
    } cases[] = {
        {"demo-pro", CardCode::MifarePro, kCsn, "3B8E217D"},
        {"demo-typeb", CardCode::SmartCard, kPupi, "5C1D9E42"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.card);
        Start(c.card);
        CMifareProDlg dlg(Code(c.code));
        ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
        dlg.Click(kReset);
        ASSERT_EQ(sink.hint, Msg(MsgId::ResetDone));
        EXPECT_EQ(dlg.GetDlgItemText(c.idField), c.id);
        const QByteArray info = QByteArray::fromHex(dlg.GetDlgItemText(kResetInfo).toLatin1());
        if (c.code == CardCode::SmartCard) {
            // ATQB: 50h, the PUPI, 4 bytes of application data, 3 of protocol information.
            EXPECT_EQ(info.size(), 12);
            EXPECT_EQ(info.left(5).toHex().toUpper(), QByteArray("50") + c.id);
        } else {
            ASSERT_FALSE(info.isEmpty());
            EXPECT_EQ(static_cast<unsigned char>(info[0]), info.size()) << "TL counts the whole ATS";
        }

        CResultList *list = dlg.Item<CResultList>(kResults);
        const struct {
            const char *command;
            int dataBytes;
        } sends[] = {{"00A40000023F00", -1}, {"00B0810020", 32}};
        for (const auto &s : sends) {
            const int before = list->LineCount();
            dlg.SetDlgItemText(kCommand, s.command);
            dlg.Click(kSend);
            EXPECT_EQ(sink.hint, Msg(MsgId::SendDone)) << s.command;
            ASSERT_EQ(list->LineCount(), before + 1) << s.command;
            const QString answer = list->AnswerAt(before);
            EXPECT_TRUE(answer.endsWith("9000")) << s.command << ": " << answer.toStdString();
            if (s.dataBytes >= 0) {
                EXPECT_EQ(answer.size(), 2 * s.dataBytes + 4) << answer.toStdString();
            }
        }
        // Deselected, the card answers nothing until it is reset again.
        if (c.code == CardCode::MifarePro) {
            dlg.Click(kDeselect);
            EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
            dlg.SetDlgItemText(kCommand, "00A40000023F00");
            dlg.Click(kSend);
            ExpectFailureSays(MsgId::StatusNoCard, "a command after deselect");
            dlg.Click(kReset);
            EXPECT_EQ(sink.hint, Msg(MsgId::ResetDone));
            dlg.Click(kSend);
            EXPECT_EQ(sink.hint, Msg(MsgId::SendDone));
        }
        ClosePort();
        ASSERT_TRUE(served->TakeOff(c.card, "field"));
        laid.clear();
    }
}

// The DESFire-class card's native commands travel whole: GetVersion answers
// "additional frame" (AFh) with the hardware part (vendor 04h, type 01h,
// subtype 01h, version 1.0, storage size 18h for 4 KB, protocol 05h).
TEST_F(PcscPanelTest, DesfireNativeCommandsThroughThePanel) {
    using namespace ids::mifare_pro;
    Start("demo-desfire");
    CMifareProDlg dlg(Code(CardCode::MifareDesfire));
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    dlg.Click(kReset);
    ASSERT_EQ(sink.hint, Msg(MsgId::ResetDone));
    EXPECT_EQ(dlg.GetDlgItemText(kCsn), "04527C1A932E80");
    CResultList *list = dlg.Item<CResultList>(kResults);
    // Selecting the demo application 000001 answers "operation OK" (00h).
    const struct {
        const char *command, *answer;
    } sends[] = {{"60", "AF04010101001805"}, {"5A010000", "00"}};
    for (const auto &s : sends) {
        dlg.SetDlgItemText(kCommand, s.command);
        dlg.Click(kSend);
        EXPECT_EQ(sink.hint, Msg(MsgId::SendDone)) << s.command;
        ASSERT_GT(list->LineCount(), 0);
        EXPECT_EQ(list->AnswerAt(list->LineCount() - 1), s.answer) << s.command;
    }
}

// The contact slot is vpcd's second slot (VORLIX_CONTACT_READER).
TEST_F(PcscPanelTest, ContactCpuCardPanelResetsAndSends) {
    using namespace ids::cpu_card;
    Start("demo-cpu", "contact");
    CCpuCardDlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    dlg.Click(kReset);
    ASSERT_EQ(sink.hint, Msg(MsgId::ResetDone));
    const QString atr = dlg.GetDlgItemText(kAtr);
    EXPECT_TRUE(atr.startsWith("3B")) << atr.toStdString() << ": direct convention";
    EXPECT_TRUE(atr.contains("C90E315A")) << atr.toStdString() << ": the card's serial in its historical bytes";

    CResultList *list = dlg.Item<CResultList>(kResults);
    dlg.SetDlgItemText(kCommand, "00A4000C023F00"); // SELECT MF, no answer data
    dlg.Click(kSend);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(list->AnswerAt(list->LineCount() - 1), "9000");
    dlg.SetDlgItemText(kCommand, "0084000008"); // GET CHALLENGE of 8 bytes
    dlg.Click(kSend);
    const QString answer = list->AnswerAt(list->LineCount() - 1);
    EXPECT_EQ(answer.size(), 20) << answer.toStdString();
    EXPECT_TRUE(answer.endsWith("9000")) << answer.toStdString();

    // Taken out of the slot between two commands, then reset with the slot empty.
    ASSERT_TRUE(served->TakeOff("demo-cpu", "contact"));
    laid.clear();
    dlg.Click(kSend);
    ExpectFailureSays(MsgId::StatusCardRemoved, "the card taken out of the slot");
    dlg.Click(kReset);
    ExpectFailureSays(MsgId::StatusNoCard, "a reset with no card in the slot");
}

// What the panel wrote, scriptor (pcsc-tools) reads from the same card
// with the storage-card commands: LOAD KEYS, GENERAL AUTHENTICATE, READ BINARY.
TEST_F(PcscPanelTest, AnotherPcscProgramReadsWhatThePanelWrote) {
    using namespace ids::mifare_s50;
    if (::access("/usr/bin/scriptor", X_OK) != 0) GTEST_SKIP() << "scriptor is not installed (pcsc-tools)";
    Start("demo-1k");
    {
        CMifareS50Dlg dlg;
        ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
        dlg.Click(kRequest);
        dlg.SetDlgItemText(kWindows[0].key, kTransportKey);
        Choose(dlg, kWindows[0].sectorList, 1);
        Choose(dlg, kWindows[0].blockList, 2);
        dlg.SetDlgItemText(kWindows[0].dataRows[2], "7363726970746F722073656573206974"); // "scriptor sees it"
        dlg.Click(kWindows[0].write);
        ASSERT_EQ(sink.hint, Msg(MsgId::WriteDone));
    }
    ClosePort(); // the panel's session ends; the card stays

    QProcess scriptor;
    scriptor.start("/usr/bin/scriptor", {"-r", QString::fromStdString(served->FieldSlot())});
    ASSERT_TRUE(scriptor.waitForStarted(5000));
    scriptor.write("FF 82 00 00 06 FF FF FF FF FF FF\n"
                   "FF 86 00 00 05 01 00 06 60 00\n"
                   "FF B0 00 06 10\n");
    scriptor.closeWriteChannel();
    ASSERT_TRUE(scriptor.waitForFinished(20000));
    // scriptor breaks the answer's line before the status word.
    const QString said = QString::fromUtf8(scriptor.readAllStandardOutput()).simplified();
    EXPECT_TRUE(said.contains("> FF B0 00 06 10 < 73 63 72 69 70 74 6F 72 20 73 65 65 73 20 69 74 90 00"))
        << said.toStdString();
}

// ---- what the operator reads when PC/SC fails ----

TEST_F(PcscPanelTest, TheCardTakenAwayBetweenTwoOperationsIsReportedAndFoundAgainOnceBack) {
    using namespace ids::mifare_s50;
    Start("demo-1k");
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    FindAndReadSectorZero(dlg);
    ASSERT_TRUE(served->TakeOff("demo-1k", "field"));
    dlg.Click(kWindows[0].read);
    ExpectFailureSays(MsgId::StatusCardRemoved, "the card taken away");

    ASSERT_TRUE(served->Lay("demo-1k", "field"));
    FindAndReadSectorZero(dlg);
}

TEST_F(PcscPanelTest, TheReaderHeldByAnotherProgramIsReported) {
    using namespace ids::mifare_s50;
    Start("demo-1k");
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));

    SCARDCONTEXT context = 0;
    ASSERT_EQ(SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context), SCARD_S_SUCCESS);
    SCARDHANDLE other = 0;
    DWORD protocol = 0;
    ASSERT_EQ(SCardConnect(context, served->FieldSlot().c_str(), SCARD_SHARE_EXCLUSIVE,
                           SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &other, &protocol),
              SCARD_S_SUCCESS);
    dlg.Click(kRequest);
    ExpectFailureSays(MsgId::StatusReaderShared, "the reader held");
    SCardDisconnect(other, SCARD_LEAVE_CARD);
    SCardReleaseContext(context);

    FindAndReadSectorZero(dlg);
}

// The main window's Connect on a reader name that no reader has.
TEST_F(PcscPanelTest, AReaderNameThatIsNotThereFailsTheConnect) {
    qputenv("VORLIX_READER", "No Such Reader");
    CMainFrame frame(testing_support::TestContext(), [](int, int, QWidget *) { return PanelChoice{}; });
    frame.Connect();
    const QString hint = frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue);
    EXPECT_TRUE(hint.startsWith("Error: " + Msg(MsgId::OpenPortFailed))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(Msg(MsgId::StatusNoSuchReader))) << hint.toStdString();
    EXPECT_FALSE(ThePort().IsOpen());
}

// Last, as it stops the service: only a pcscd this program started.
TEST_F(PcscPanelTest, TheServiceStoppedDuringASessionIsReported) {
    using namespace ids::mifare_s50;
    if (!served->StartedService()) GTEST_SKIP() << "pcscd was running already: only a pcscd started here is stopped";
    Start("demo-1k");
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    FindAndReadSectorZero(dlg);
    ASSERT_TRUE(served->StopService());
    dlg.Click(kWindows[0].read);
    ExpectFailureSays(MsgId::StatusNoService, "the service stopped");
    ClosePort();
    EXPECT_NE(TheDriver().rf_init_com(0, 14400), 0) << "no service, no reader";
    EXPECT_TRUE(served->RestartService());
}

} // namespace
