// The ISO 14443-4 CPU card panel on a scripted driver, for its three card
// codes: the controls each code shows, the three template sizes, captions,
// the activations (reset with its attempts, idle reset, deselect), and
// sending commands with their history.
#include "MifareProFixture.h"
#include "support/TestContext.h"
#include "resources/templates/DialogTemplate.h"
#include "ui/panels/iso14443_4/CpuCardAnswers.h"
#include "support/ResultListClicks.h"
#include "ui/shell/CCosCommandDlg.h"
#include "ui/shell/CResultList.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QTimer>
#include <QRadioButton>

using namespace testing_support;
using namespace ids::mifare_pro;

namespace {

const unsigned char kAtqbBytes[] = {0x50, 0xA1, 0xB2, 0xC3, 0xD4, 0x00, 0x00, 0x00, 0x00, 0x80, 0x71, 0x81};

QByteArray TwelveByteAtqb() { return QByteArray(reinterpret_cast<const char *>(kAtqbBytes), 12); }

QString Hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

// ---- what the panel cuts out of the answers --------------------------------

TEST(CpuCardAnswers, TypeAAnswersSplitAfterTheSerial) {
    struct Case {
        QByteArray answer;
        int serialLength;
        QByteArray csn;
        QByteArray info;
    };
    const QByteArray twelve = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const Case cases[] = {
        {twelve, 4, twelve.left(4), twelve.mid(4)},
        {twelve, 7, twelve.left(7), twelve.mid(7)},
        {Bytes({1, 2, 3, 4, 5}), 4, Bytes({1, 2, 3, 4}), Bytes({5})},
        {Bytes({1, 2, 3, 4}), 4, Bytes({1, 2, 3, 4}), {}},
        {Bytes({1, 2}), 4, Bytes({1, 2}), {}},
        {Bytes({1, 2, 3, 4, 5, 6, 7}), 7, Bytes({1, 2, 3, 4, 5, 6, 7}), {}},
        {{}, 7, {}, {}},
    };
    for (const Case &c : cases) {
        const cpu_card::TypeAAnswer split = cpu_card::SplitTypeAAnswer(c.answer, c.serialLength);
        EXPECT_EQ(split.csn, c.csn) << c.answer.toHex().constData() << " / " << c.serialLength;
        EXPECT_EQ(split.resetInfo, c.info) << c.answer.toHex().constData() << " / " << c.serialLength;
    }
}

// The answer is the UID then the ATS, whose first byte TL counts the ATS:
// the UID is as long as the card says, whichever card type was chosen.
TEST(CpuCardAnswers, TypeAAnswersSplitWhereTheAtsBegins) {
    struct Case {
        QByteArray answer;
        int expected;
        int csnLength;
    };
    const QByteArray ats = Bytes({0x05, 0x78, 0x80, 0x70, 0x02});
    const QByteArray uid4 = Bytes({0x08, 0x12, 0x34, 0x56});
    const QByteArray uid7 = Bytes({0x04, 0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB});
    const QByteArray uid10 = Bytes({0x04, 0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x0F, 0x11});
    const Case cases[] = {
        {uid7 + ats, 4, 7},   // a double size UID under the Mifare_Pro(X) entry
        {uid4 + ats, 7, 4},   // a single size UID under the DESFire entry
        {uid10 + ats, 4, 10}, // a triple size UID
        {uid4 + ats, 4, 4},
        {uid7 + ats, 7, 7},
        {uid7, 4, 4},         // no ATS to go by: the card type decides
        {uid4 + Bytes({0x09, 0x01}), 4, 4},
    };
    for (const Case &c : cases) {
        const cpu_card::TypeAAnswer split = cpu_card::SplitTypeAAnswerAtAts(c.answer, c.expected);
        EXPECT_EQ(split.csn, c.answer.left(c.csnLength)) << c.answer.toHex().constData() << " / " << c.expected;
        EXPECT_EQ(split.resetInfo, c.answer.mid(c.csnLength)) << c.answer.toHex().constData();
    }
}

TEST(CpuCardAnswers, ThePupiIsBytesOneToFourOfTheAnswerToRequest) {
    EXPECT_EQ(cpu_card::PupiOf(TwelveByteAtqb()), Bytes({0xA1, 0xB2, 0xC3, 0xD4}));
    EXPECT_EQ(cpu_card::PupiOf(Bytes({0x50, 1, 2, 3, 4})), Bytes({1, 2, 3, 4}));
    EXPECT_EQ(cpu_card::PupiOf(Bytes({0x50, 1, 2, 3})), QByteArray());
}

// ---- controls, templates and captions ---------------------------------------

class MifareProLayoutTest : public MifareProFixture {};

TEST_F(MifareProLayoutTest, EachCardCodeShowsItsOwnControls) {
    struct Case {
        CardCode code;
        bool extraButtons; // idle reset and deselect
        bool typeB;        // PUPI instead of CSN, protocol B
    };
    const Case cases[] = {{CardCode::MifarePro, true, false},
                          {CardCode::SmartCard, false, true},
                          {CardCode::MifareDesfire, false, false}};
    for (const Case &c : cases) {
        Open(c.code);
        dlg->show();
        const int code = Code(c.code);
        EXPECT_EQ(dlg->GetDlgItem(kResetIdle)->isVisible(), c.extraButtons) << code;
        EXPECT_EQ(dlg->GetDlgItem(kDeselect)->isVisible(), c.extraButtons) << code;
        EXPECT_EQ(dlg->GetDlgItem(kCsn)->isVisible(), !c.typeB) << code;
        EXPECT_EQ(dlg->GetDlgItem(kCsnLabel)->isVisible(), !c.typeB) << code;
        EXPECT_EQ(dlg->GetDlgItem(kPupi)->isVisible(), c.typeB) << code;
        EXPECT_EQ(dlg->GetDlgItem(kPupiLabel)->isVisible(), c.typeB) << code;
        EXPECT_FALSE(dlg->GetDlgItem(kProtocolA)->isVisible()) << code;
        EXPECT_FALSE(dlg->GetDlgItem(kProtocolB)->isVisible()) << code;
        EXPECT_EQ(dlg->IsChecked(kProtocolA), !c.typeB) << code;
        EXPECT_EQ(dlg->IsChecked(kProtocolB), c.typeB) << code;
        for (int id : {kCommand, kPickCommand, kSend, kReset, kResetInfo, kResults, kClear, kCommandLabel,
                       kResetInfoLabel, kResultsLabel})
            EXPECT_TRUE(dlg->GetDlgItem(id)->isVisible()) << code << " control " << id;
        if (c.typeB) {
            EXPECT_EQ(dlg->GetDlgItem(kPupi)->geometry(), dlg->GetDlgItem(kCsn)->geometry());
            EXPECT_EQ(dlg->GetDlgItem(kPupiLabel)->geometry(), dlg->GetDlgItem(kCsnLabel)->geometry());
        }
    }
}

TEST_F(MifareProLayoutTest, TheThreeTemplatesHoldTheSameControlsInThreeSizes) {
    const int ids[] = {kProtocolA, kProtocolB, kCommand, kPickCommand, kSend, kReset, kResetIdle, kDeselect,
                       kInfoGroup, kCsn, kPupi, kResetInfo, kResults, kClear, kCsnLabel, kPupiLabel,
                       kCommandLabel, kResetInfoLabel, kResultsLabel};
    int lastWidth = 1 << 20;
    for (int templateId : {kTemplate, kTemplate800, kTemplate640}) {
        const DialogTemplate *t = TemplateOfSize(templateId);
        ASSERT_NE(t, nullptr) << templateId;
        EXPECT_LT(t->w, lastWidth) << "each size is narrower than the one before: " << templateId;
        lastWidth = t->w;
        Open(CardCode::MifarePro, templateId);
        EXPECT_EQ(dlg->TemplateId(), templateId);
        for (int id : ids) EXPECT_NE(dlg->GetDlgItem(id), nullptr) << templateId << " control " << id;
        for (int id : {kCommand, kCsn, kPupi, kResetInfo}) ASSERT_NE(dlg->Hex(id), nullptr) << id;
        // The command has no capacity limit of its own: a long APDU goes in whole.
        Type(kCommand, QString(2 * 1000, 'a'));
        EXPECT_EQ(dlg->Hex(kCommand)->GetBytes().size(), 1000);
        EXPECT_NE(dlg->Item<CResultList>(kResults), nullptr);
        EXPECT_NE(dlg->Item<QRadioButton>(kProtocolA), nullptr);
        EXPECT_NE(dlg->Item<QRadioButton>(kProtocolB), nullptr);
        EXPECT_EQ(dlg->GetDlgItemText(kPickCommand), "") << "the pick button has no caption";
        // Every control lies inside the panel.
        const QRect panel = DluToPixels(0, 0, t->w, t->h);
        for (int id : ids) EXPECT_TRUE(panel.contains(dlg->GetDlgItem(id)->geometry())) << templateId << " " << id;
        ASSERT_EQ(dlg->GroupFrames().size(), 1u);
        const CGroupFrame &frame = dlg->GroupFrames().front();
        EXPECT_FALSE(dlg->GetDlgItem(kInfoGroup)->isVisibleTo(dlg.get())) << "the box gives way to the frame";
        EXPECT_EQ(frame.TextColor(), QColor(41, 101, 132));
        EXPECT_EQ(dlg->ScrollHeight(), frame.Rect().bottom() + 1 + 50) << templateId;
        EXPECT_TRUE(frame.Rect().contains(dlg->GetDlgItem(kResults)->geometry())) << templateId;
    }
}

TEST_F(MifareProLayoutTest, NoShownControlsOverlapInAnySizeForAnyCode) {
    for (int templateId : {kTemplate, kTemplate800, kTemplate640}) {
        for (CardCode code : {CardCode::MifarePro, CardCode::SmartCard, CardCode::MifareDesfire}) {
            Open(code, templateId);
            dlg->show();
            std::vector<const QWidget *> shown;
            for (const QWidget *w : dlg->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (w->isVisible()) shown.push_back(w);
            ASSERT_GE(shown.size(), 12u);
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                        << templateId << " code " << Code(code) << ": " << shown[i]->objectName().toStdString()
                        << " / " << shown[j]->objectName().toStdString();
            // The frame's caption, centred on its top edge, stays inside the panel.
            EXPECT_GE(dlg->GroupFrames().front().Rect().top(), dlg->fontMetrics().height() / 2) << templateId;
        }
    }
}

TEST_F(MifareProLayoutTest, CaptionsInBothLanguagesAndTheResetCaptionOfEachCode) {
    struct Case {
        int id;
        const char *chinese;
        const char *english;
    };
    const Case common[] = {{kCommandLabel, "COS命令", "Command"}, {kSend, "发送", "Send"},
                           {kResetInfoLabel, "复位信息", "RstInfo"}, {kResultsLabel, "返回结果", "Answer"},
                           {kClear, "清除结果", "Clear"},         {kResetIdle, "复位.IDL", "RstIDL"},
                           {kDeselect, "取消选择", "Deselect"}};
    struct CodeCase {
        CardCode code;
        const char *chinese;
        const char *english;
    };
    const CodeCase resets[] = {{CardCode::MifarePro, "复位.ALL", "RstAll"},
                               {CardCode::SmartCard, "复位", "Reset"},
                               {CardCode::MifareDesfire, "复位", "Reset"}};
    for (int lang : {0, 1}) {
        testing_support::TestContext().SetLanguage(lang);
        for (const CodeCase &r : resets) {
            Open(r.code);
            for (const Case &c : common)
                EXPECT_EQ(Text(c.id), QString::fromUtf8(lang ? c.english : c.chinese)) << c.id;
            EXPECT_EQ(Text(kReset), QString::fromUtf8(lang ? r.english : r.chinese)) << Code(r.code);
            ASSERT_EQ(dlg->GroupFrames().size(), 1u);
            EXPECT_EQ(dlg->GroupFrames().front().Caption(), lang ? "Information" : "数据信息");
        }
    }
}

// ---- reset ------------------------------------------------------------------

class MifareProResetTest : public MifareProFixture {};

const Names kFieldReset{"rf_antenna_sta", "rf_init_type", "rf_antenna_sta"};

TEST_F(MifareProResetTest, EachCodeActivatesItsCardAndShowsTheAnswer) {
    struct Case {
        CardCode code;
        std::string entry;
        Args args;
        int protocol;
        QByteArray answer;
        QString csn, pupi, info;
    };
    const QByteArray twelve = Bytes({0x04, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x06, 0x75, 0x77, 0x81, 0x02});
    const Case cases[] = {
        {CardCode::MifarePro, "rf_typea_rst", {0, 0x52}, 0x41, twelve, "04112233", "", "4455660675778102"},
        {CardCode::MifarePro, "rf_typea_rst", {0, 0x52}, 0x41, twelve.left(4), "04112233", "", ""},
        {CardCode::MifarePro, "rf_typea_rst", {0, 0x52}, 0x41, twelve.left(3), "041122", "", ""},
        {CardCode::MifareDesfire, "rf_DESFire_rst", {0, 0x52}, 0x41, twelve, "04112233445566", "", "0675778102"},
        {CardCode::MifareDesfire, "rf_DESFire_rst", {0, 0x52}, 0x41, twelve.left(7), "04112233445566", "", ""},
        // A card with a 7-byte UID under the Mifare_Pro(X) entry: its whole UID is the CSN.
        {CardCode::MifarePro, "rf_typea_rst", {0, 0x52}, 0x41,
         Bytes({0x04, 0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0x05, 0x78, 0x80, 0x70, 0x02}), "0421436587A9CB",
         "", "0578807002"},
        {CardCode::SmartCard, "rf_atqb", {0, 0}, 0x42, TwelveByteAtqb(), "", "A1B2C3D4", Hex(TwelveByteAtqb())},
    };
    for (const Case &c : cases) {
        Open(c.code);
        for (int id : {kCsn, kPupi, kResetInfo}) Type(id, "99");
        answers[c.entry] = c.answer;
        dlg->Click(kReset);
        const int code = Code(c.code);
        EXPECT_EQ(drv.names(), Concat({kFieldReset, {c.entry}})) << code;
        EXPECT_EQ(ArgsOf("rf_antenna_sta", 0), (Args{0, 0}));
        EXPECT_EQ(ArgsOf("rf_init_type"), (Args{0, c.protocol})) << code;
        EXPECT_EQ(ArgsOf("rf_antenna_sta", 1), (Args{0, 1}));
        EXPECT_EQ(ArgsOf(c.entry), c.args) << code;
        EXPECT_EQ(host.sleeps, (std::vector<unsigned>{20, 20})) << "no wait after the field comes on";
        EXPECT_EQ(Text(kCsn), c.csn) << code;
        EXPECT_EQ(Text(kPupi), c.pupi) << code;
        EXPECT_EQ(Text(kResetInfo), c.info) << code;
        EXPECT_EQ(sink.hint, Msg(MsgId::ResetDone)) << code;
        EXPECT_EQ(sink.logNames(), QStringList({"rf_antenna_sta", "rf_init_type", "rf_antenna_sta",
                                                QString::fromStdString(c.entry)}));
        EXPECT_TRUE(host.beeps.empty());
    }
}

TEST_F(MifareProResetTest, AFailedActivationIsTriedUpToThreeTimesAfterOneFieldReset) {
    struct Case {
        CardCode code;
        std::string entry;
    };
    const Case cases[] = {{CardCode::MifarePro, "rf_typea_rst"},
                          {CardCode::MifareDesfire, "rf_DESFire_rst"},
                          {CardCode::SmartCard, "rf_atqb"}};
    for (const Case &c : cases) {
        const int code = Code(c.code);
        // Two failures, then an answer: three calls, the card shown.
        Open(c.code);
        answers[c.entry] = c.code == CardCode::SmartCard ? TwelveByteAtqb() : Bytes({1, 2, 3, 4, 5, 6, 7, 8});
        statuses[c.entry] = {0x0A, 0x0B};
        dlg->Click(kReset);
        EXPECT_EQ(drv.names(), Concat({kFieldReset, Repeat(c.entry, 3)})) << code;
        EXPECT_EQ(sink.hint, Msg(MsgId::ResetDone)) << code;
        EXPECT_EQ(sink.log.size(), 6u) << "each attempt is logged";
        EXPECT_EQ(sink.log[3].second, 0x0A);
        EXPECT_EQ(sink.log[4].second, 0x0B);
        EXPECT_EQ(host.beeps.size(), 2u) << "each failed attempt is reported";
        EXPECT_NE(Text(kResetInfo), "") << code;
        // Three failures: nothing more after the third, the last one reported.
        Open(c.code);
        statuses[c.entry] = {0x0A, 0x0B, 0x0C, 0};
        dlg->Click(kReset);
        EXPECT_EQ(drv.names(), Concat({kFieldReset, Repeat(c.entry, 3)})) << code;
        EXPECT_EQ(sink.hint, ErrorHint(0x0C, QString::fromStdString(c.entry))) << code;
        EXPECT_EQ(Text(kCsn) + Text(kPupi) + Text(kResetInfo), "") << code;
        statuses[c.entry].clear();
    }
}

TEST_F(MifareProResetTest, ATypeBAnswerOfAnotherLengthThanTwelveFailsTheAttemptAsAFailure) {
    for (int length : {0, 11, 13}) {
        Open(CardCode::SmartCard);
        Type(kResetInfo, "99");
        QByteArray answer = TwelveByteAtqb();
        answer.resize(length);
        answers["rf_atqb"] = answer;
        dlg->Click(kReset);
        EXPECT_EQ(drv.names(), Concat({kFieldReset, Repeat("rf_atqb", 3)})) << length;
        // Status 0 with the name, but worded and sounded as the failure it is.
        EXPECT_EQ(sink.hint, "Error: 0" + Msg(MsgId::FunctionLabel) + "rf_atqb") << length;
        EXPECT_EQ(host.beeps.size(), 3u) << length;
        EXPECT_EQ(Text(kPupi), "") << length;
        EXPECT_EQ(Text(kResetInfo), "") << length;
    }
}

TEST_F(MifareProResetTest, AFailedFieldStepEndsTheResetWithoutRetry) {
    struct Case {
        CardCode code;
        std::string failing;
        int callsMade;
    };
    const Case cases[] = {{CardCode::MifarePro, "rf_antenna_sta", 1},
                          {CardCode::SmartCard, "rf_init_type", 2},
                          {CardCode::MifareDesfire, "rf_init_type", 2}};
    for (const Case &c : cases) {
        Open(c.code);
        for (int id : {kCsn, kPupi, kResetInfo}) Type(id, "99");
        drv.setStatus(c.failing, 0x21);
        dlg->Click(kReset);
        EXPECT_EQ(static_cast<int>(drv.calls.size()), c.callsMade) << Code(c.code);
        EXPECT_EQ(sink.hint, ErrorHint(0x21, QString::fromStdString(c.failing)));
        EXPECT_EQ(Text(kCsn) + Text(kPupi) + Text(kResetInfo), "") << "emptied before the field steps";
        drv.setStatus(c.failing, 0);
    }
}

TEST_F(MifareProResetTest, WithThePortClosedNoButtonCallsTheReaderOrTouchesTheFields) {
    for (CardCode code : {CardCode::MifarePro, CardCode::SmartCard, CardCode::MifareDesfire}) {
        Open(code);
        SetPortOpen(false);
        for (int button : {kReset, kResetIdle, kDeselect}) {
            for (int id : {kCsn, kPupi, kResetInfo}) Type(id, "99");
            sink.hint.clear();
            dlg->Click(button);
            EXPECT_EQ(Text(kCsn) + Text(kPupi) + Text(kResetInfo), "999999") << button;
            if (code == CardCode::MifarePro || button == kReset) {
                EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen)) << button;
            }
        }
        EXPECT_TRUE(drv.calls.empty());
        EXPECT_TRUE(sink.log.empty());
        SetPortOpen(true);
    }
}

TEST_F(MifareProResetTest, IdleResetAsksOnceWithoutTheFieldAndSplitsAsReset) {
    Open(CardCode::MifarePro);
    for (int id : {kCsn, kResetInfo}) Type(id, "99");
    answers["rf_typea_rst"] = Bytes({0x08, 0x11, 0x22, 0x33, 0x05, 0x78});
    dlg->Click(kResetIdle);
    EXPECT_EQ(drv.names(), Names{"rf_typea_rst"});
    EXPECT_EQ(ArgsOf("rf_typea_rst"), (Args{0, 0x26}));
    EXPECT_TRUE(host.sleeps.empty());
    EXPECT_EQ(Text(kCsn), "08112233");
    EXPECT_EQ(Text(kResetInfo), "0578");
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_typea_rst"});

    drv.clearCalls();
    statuses["rf_typea_rst"] = {0x14};
    dlg->Click(kResetIdle);
    EXPECT_EQ(drv.names(), Names{"rf_typea_rst"}) << "no second attempt";
    EXPECT_EQ(sink.hint, ErrorHint(0x14, "rf_typea_rst"));
    EXPECT_EQ(Text(kCsn) + Text(kResetInfo), "");
}

TEST_F(MifareProResetTest, DeselectReportsItsOutcome) {
    Open(CardCode::MifarePro);
    dlg->Click(kDeselect);
    EXPECT_EQ(drv.names(), Names{"rf_cl_deselect"});
    EXPECT_EQ(ArgsOf("rf_cl_deselect"), Args{0});
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    drv.clearCalls();
    drv.setStatus("rf_cl_deselect", 0x3C);
    dlg->Click(kDeselect);
    EXPECT_EQ(sink.hint, ErrorHint(0x3C, "rf_cl_deselect"));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_cl_deselect"});
}

TEST_F(MifareProResetTest, TheMifareProButtonsDoNothingForTheOtherCodes) {
    for (CardCode code : {CardCode::SmartCard, CardCode::MifareDesfire}) {
        Open(code);
        dlg->Click(kResetIdle);
        dlg->Click(kDeselect);
        EXPECT_TRUE(drv.calls.empty()) << Code(code);
    }
}

// ---- send ----------------------------------------------------------------------

class MifareProSendTest : public MifareProFixture {
protected:
    void SetUp() override {
        MifareProFixture::SetUp();
        drv.on<&CReaderDriver::rf_cos_command>(
            [this](int, const unsigned char *cmd, int cmdlen, unsigned char *resp, unsigned char *len) {
                sent.push_back(QByteArray(reinterpret_cast<const char *>(cmd), cmdlen));
                if (cosStatus != 0) return cosStatus;
                std::copy(response.begin(), response.end(), resp);
                *len = static_cast<unsigned char>(response.size());
                return 0;
            });
    }
    CResultList &Results() const { return *dlg->Item<CResultList>(kResults); }
    QStringList Lines() const {
        QStringList out;
        for (int i = 0; i < Results().LineCount(); ++i) out << Results().AnswerAt(i);
        return out;
    }
    QStringList HistoryLines() const {
        QStringList out;
        for (int i = 0; i < dlg->History().GetCount(); ++i) out << QString::fromLatin1(*dlg->History().GetAt(i));
        return out;
    }
    void Send(const QString &command) {
        Type(kCommand, command);
        dlg->Click(kSend);
    }

    std::vector<QByteArray> sent;
    QByteArray response = Bytes({0x6F, 0x10, 0x84, 0x90, 0x00});
    int cosStatus = 0;
};

TEST_F(MifareProSendTest, TheShortestCommandSentDependsOnTheCard) {
    struct Case {
        CardCode code;
        QString command;
        bool sent;
    };
    const Case cases[] = {
        {CardCode::MifarePro, "00A4000002", true},   {CardCode::MifarePro, "00A40000", false},
        {CardCode::SmartCard, "00A4000002", true},   {CardCode::SmartCard, "00A40000", false},
        {CardCode::SmartCard, "", false},            {CardCode::MifareDesfire, "00A40000", true},
        {CardCode::MifareDesfire, "60", true},       {CardCode::MifareDesfire, "", true},
        {CardCode::MifarePro, "00a4000002", true},    {CardCode::SmartCard, "00B0000004000102", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Code(c.code));
        SCOPED_TRACE(c.command.toStdString());
        Open(c.code);
        sent.clear();
        sink.hint.clear();
        Send(c.command);
        const QByteArray bytes = QByteArray::fromHex(c.command.toLatin1());
        if (c.sent) {
            EXPECT_TRUE(host.boxes.empty());
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], bytes);
            EXPECT_EQ(ArgsOf("rf_cos_command"), (Args{0, bytes.size()}));
            EXPECT_EQ(HistoryLines(), QStringList{QString::fromLatin1(bytes.toHex().toUpper())});
            EXPECT_EQ(Lines(), QStringList{"6F10849000"});
            EXPECT_EQ(sink.hint, Msg(MsgId::SendDone));
        } else {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, Msg(MsgId::CosTooShort));
            EXPECT_EQ(host.boxes[0].caption, "error");
            EXPECT_EQ(host.boxes[0].style, unsigned{platform::MB_ICONERROR});
            EXPECT_TRUE(drv.calls.empty());
            EXPECT_EQ(dlg->History().GetCount(), 0) << "a refused command is not remembered";
            EXPECT_EQ(Results().LineCount(), 0);
            EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::CosTooShort)) << "the refusal, not an earlier outcome";
        }
        // Leaving the panel must not carry this case's history into the next.
        dlg.reset();
        QFile::remove(HistoryFile());
    }
}

TEST_F(MifareProSendTest, EachAnswerIsANewSelectedLineAndTheSameCommandIsRememberedOnce) {
    Open(CardCode::MifarePro);
    dlg->show();
    Send("00A4000002");
    EXPECT_EQ(Results().visualItemRect(Results().item(0)).height(), 18);
    response = {};
    Send("00A4000002");
    response = Bytes({0x90, 0x00});
    Send("00B0000004");
    EXPECT_EQ(Lines(), QStringList({"6F10849000", "", "9000"}));
    ASSERT_EQ(Results().selectedItems().size(), 1);
    EXPECT_EQ(Results().row(Results().selectedItems()[0]), 2);
    EXPECT_EQ(HistoryLines(), QStringList({"00A4000002", "00B0000004"}));
    dlg->Click(kClear);
    EXPECT_EQ(Results().LineCount(), 0);
    EXPECT_EQ(HistoryLines(), QStringList({"00A4000002", "00B0000004"})) << "clearing the answers keeps the history";
}

// The list shows a long answer whole in a tip; the answers are read in the
// card's own framing, and a refusal is what the hint says, not "发送操作成功".
TEST_F(MifareProSendTest, AnswersShowTipsAndTheStatusInWordsInTheCardsFraming) {
    struct Case {
        CardCode card;
        const char *command, *answer, *shown;
        QString hint;
    };
    const Case cases[] = {
        {CardCode::MifarePro, "00A4000002", "6A82", "6A82 (未找到文件或应用)", "Error: 卡拒绝了该命令: 6A82 (未找到文件或应用)"},
        {CardCode::MifarePro, "00B0000004", "112233449000", "11223344 9000 (正常结束)", Msg(MsgId::SendDone)},
        {CardCode::MifareDesfire, "60", "AF04010100", "AF (还有后续数据帧) 04010100", Msg(MsgId::SendDone)},
        {CardCode::MifareDesfire, "5A000001", "A0", "A0 (未找到应用)", "Error: 卡拒绝了该命令: A0 (未找到应用)"},
        {CardCode::MifareDesfire, "906A000000", "0000019100", "000001 9100 (操作成功)", Msg(MsgId::SendDone)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        Open(c.card);
        EXPECT_NE(Results().Tip(), nullptr) << "tips are on";
        response = QByteArray::fromHex(c.answer);
        Send(c.command);
        ASSERT_EQ(Results().LineCount(), 1);
        EXPECT_TRUE(Results().LineAt(0).endsWith(QString::fromLatin1(c.command) + "  ->  " + QString::fromUtf8(c.shown)))
            << Results().LineAt(0).toStdString();
        EXPECT_EQ(sink.hint, c.hint);
    }
}

TEST_F(MifareProSendTest, AFailedCommandIsRememberedAndLeavesTheAnswersAlone) {
    Open(CardCode::SmartCard);
    Send("00A4000002");
    cosStatus = 0x6A;
    Send("00B0000004");
    EXPECT_EQ(sink.hint, ErrorHint(0x6A, "rf_cos_command"));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_cos_command"});
    EXPECT_EQ(Lines(), QStringList{"6F10849000"});
    EXPECT_EQ(HistoryLines(), QStringList({"00A4000002", "00B0000004"}));
}

TEST_F(MifareProSendTest, WithThePortClosedNothingIsSentOrRemembered) {
    Open(CardCode::MifareDesfire);
    SetPortOpen(false);
    Send("60");
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen));
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(dlg->History().GetCount(), 0);
}

TEST_F(MifareProSendTest, TheHistoryOutlivesThePanelUnderAnyOfItsCodes) {
    Open(CardCode::MifarePro);
    Send("00A4000002");
    Send("00B0000004");
    dlg.reset(); // the card type changes: the panel goes and saves its history
    ASSERT_TRUE(QFile::exists(HistoryFile()));
    for (CardCode code : {CardCode::SmartCard, CardCode::MifareDesfire, CardCode::MifarePro}) {
        Open(code);
        EXPECT_EQ(HistoryLines(), QStringList({"00A4000002", "00B0000004"})) << Code(code);
    }
    Send("80CA9F7F00");
    dlg.reset();
    Open(CardCode::SmartCard);
    EXPECT_EQ(HistoryLines(), QStringList({"00A4000002", "00B0000004", "80CA9F7F00"}));
}

TEST_F(MifareProSendTest, APickedCommandFillsTheCommandFieldWithoutSending) {
    Open(CardCode::MifarePro);
    Send("00A4000002");
    Send("00B0000004");
    drv.clearCalls();
    Type(kCommand, "");
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CCosCommandDlg *>(QApplication::activeModalWidget());
        dialogSeen = dialog != nullptr;
        if (dialog) DoubleClickRow(*dialog->List(), 0);
    });
    dlg->Click(kPickCommand);
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(Text(kCommand).toUpper(), "00A4000002");
    EXPECT_TRUE(drv.calls.empty());
}

} // namespace
