// The ISO 14443-4 CPU card panel on the real driver library with a
// temporary bench, for each of its card codes: reset the demo card of that
// kind, then send ISO 7816-4 commands (SELECT of the master file, READ
// BINARY) and, for the DESFire-class card, native ones; each answer is a
// line of the result list.
#include "QStringPrinter.h"
#include "support/TestContext.h"
#include "platform/Paths.h"
#include "ui/panels/iso14443_4/T136_MifareProIds.h"
#include "support/BenchPanelTest.h"
#include "ui/panels/iso14443_4/CMifareProDlg.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/CardTypes.h"
#include "ui/shell/Messages.h"

namespace {

using namespace ids::mifare_pro;

const QString kSelectMf = QStringLiteral("00A40000023F00");
// READ BINARY of the elementary file with short identifier 1, 32 bytes.
const QString kReadBinarySfi1 = QStringLiteral("00B0810020");
const QString kSuccess = QStringLiteral("9000");

class MifareProEndToEndTest : public testing_support::BenchPanelTest {
protected:
    void SetUp() override {
        BenchPanelTest::SetUp();
        platform::SetExecutableDirForTesting(dir.path()); // the command history goes there
    }
    void TearDown() override {
        panel.reset();
        platform::SetExecutableDirForTesting(QString());
        BenchPanelTest::TearDown();
    }

    void Start(const QString &card, CardCode code) {
        PutInField(card);
        OpenPort();
        panel = std::make_unique<CMifareProDlg>(Code(code));
        ASSERT_TRUE(panel->Create(testing_support::TestContext()));
    }
    // Sends the command; the answer line it added (empty when none was added).
    // A command the card refuses leaves the refusal on the hint.
    QString Send(const QString &command, bool refused = false) {
        CResultList *list = panel->Item<CResultList>(kResults);
        const int before = list->LineCount();
        panel->SetDlgItemText(kCommand, command);
        panel->Click(kSend);
        if (list->LineCount() != before + 1) return QString();
        if (refused)
            EXPECT_TRUE(sink.hint.startsWith("Error: " + Msg(MsgId::CardRefusedCommand))) << command.toStdString();
        else
            EXPECT_EQ(sink.hint, Msg(MsgId::SendDone)) << command.toStdString();
        return list->AnswerAt(before);
    }
    QString Text(int id) const { return panel->GetDlgItemText(id); }

    std::unique_ptr<CMifareProDlg> panel;
};

// An ISO 7816 answer: data, then the status word SW1 SW2 (two bytes, hex).
void ExpectIsoAnswer(const QString &line, const QString &status, int dataBytes) {
    EXPECT_EQ(line.size(), 2 * dataBytes + 4) << line.toStdString();
    EXPECT_TRUE(line.endsWith(status)) << line.toStdString();
}

TEST_F(MifareProEndToEndTest, MifareProResetsReadsItsMasterFileAndDeselects) {
    Start("demo-pro", CardCode::MifarePro);
    panel->Click(kReset);
    ASSERT_EQ(sink.hint, Msg(MsgId::ResetDone));
    EXPECT_EQ(Text(kCsn), "3B8E217D");
    EXPECT_FALSE(Text(kResetInfo).isEmpty()) << "the answer goes on past the UID";

    EXPECT_TRUE(Send(kSelectMf).endsWith(kSuccess));
    ExpectIsoAnswer(Send(kReadBinarySfi1), kSuccess, 32);

    // A deselected card is halted: an idle request no longer wakes it, a
    // request for all cards does.
    panel->Click(kDeselect);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    panel->Click(kResetIdle);
    EXPECT_NE(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(Text(kCsn), "");
    panel->Click(kReset);
    ASSERT_EQ(sink.hint, Msg(MsgId::ResetDone));
    EXPECT_EQ(Text(kCsn), "3B8E217D");
    EXPECT_TRUE(Send(kSelectMf).endsWith(kSuccess));
}

TEST_F(MifareProEndToEndTest, TypeBCardShowsItsPupiAndReadsItsMasterFile) {
    Start("demo-typeb", CardCode::SmartCard);
    panel->Click(kReset);
    ASSERT_EQ(sink.hint, Msg(MsgId::ResetDone));
    EXPECT_EQ(Text(kPupi), "5C1D9E42");
    const QString atqb = Text(kResetInfo);
    EXPECT_EQ(atqb.size(), 24);
    EXPECT_TRUE(atqb.startsWith("505C1D9E42")) << atqb.toStdString();

    EXPECT_TRUE(Send(kSelectMf).endsWith(kSuccess));
    ExpectIsoAnswer(Send(kReadBinarySfi1), kSuccess, 32);
}

TEST_F(MifareProEndToEndTest, DesfireCardAnswersIsoAndNativeCommands) {
    Start("demo-desfire", CardCode::MifareDesfire);
    panel->Click(kReset);
    ASSERT_EQ(sink.hint, Msg(MsgId::ResetDone));
    EXPECT_EQ(Text(kCsn), "04527C1A932E80");
    EXPECT_FALSE(Text(kResetInfo).isEmpty());

    // Without the ISO 7816-4 command set the card refuses the two commands
    // with a status word alone.
    for (const QString &command : {kSelectMf, kReadBinarySfi1}) {
        const QString answer = Send(command, true);
        EXPECT_EQ(answer.size(), 4) << answer.toStdString();
        EXPECT_NE(answer, kSuccess);
    }
    // Native commands of one byte and more: GetVersion answers "additional
    // frame" with the hardware part (vendor 04, type 01, subtype 01, version
    // 1.0, 4 KB storage 18, ISO 14443-2 and -3 protocol 05); selecting the
    // demo application 000001 answers "operation OK".
    EXPECT_EQ(Send("60"), "AF04010101001805");
    EXPECT_EQ(Send("5A010000"), "00");
}

// The CSN is the UID the card gave, whichever card type is chosen: the
// DESFire-class demo card's 7-byte UID under the Mifare_Pro(X) entry is
// shown whole, and the reset information starts with its ATS.
TEST_F(MifareProEndToEndTest, ASevenByteUidIsShownWholeUnderTheMifareProEntry) {
    Start("demo-desfire", CardCode::MifarePro);
    panel->Click(kReset);
    ASSERT_EQ(sink.hint, Msg(MsgId::ResetDone));
    EXPECT_EQ(Text(kCsn), "04527C1A932E80");
    const QByteArray ats = QByteArray::fromHex(Text(kResetInfo).toLatin1());
    ASSERT_FALSE(ats.isEmpty());
    EXPECT_EQ(static_cast<unsigned char>(ats[0]), ats.size()) << "TL counts the whole ATS";
}

} // namespace
