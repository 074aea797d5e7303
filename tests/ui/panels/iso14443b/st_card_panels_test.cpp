// What the SR176 and SRIX4K panels do alike, run on both: the ST select and
// its second attempt, the closed port, reading every block and its
// failures, writing the chosen block, and the lock register with its
// question.
#include "StCardFixture.h"
#include "support/TestContext.h"

#include <QComboBox>

using namespace testing_support;

namespace {

template <class Traits>
using StCardPanels = StCardPanelTest<Traits>;
using PanelKinds = ::testing::Types<Sr176Traits, Srix4kTraits>;
TYPED_TEST_SUITE(StCardPanels, PanelKinds);

TYPED_TEST(StCardPanels, RequestSelectsWithTheShortRangeProtocolAndShowsTheChipId) {
    this->FillBlocks("11");
    this->dlg->Click(TypeParam::kRequest);
    EXPECT_EQ(this->drv.names(), kStSelectCalls);
    EXPECT_EQ(this->ArgsOf("rf_antenna_sta", 0), (Args{0, 0}));
    EXPECT_EQ(this->ArgsOf("rf_init_type"), (Args{0, 0x73}));
    EXPECT_EQ(this->ArgsOf("rf_antenna_sta", 1), (Args{0, 1}));
    EXPECT_EQ(this->host.sleeps, std::vector<unsigned>{10}) << "10 ms after the protocol choice only";
    EXPECT_EQ(this->Text(TypeParam::kChipId), "3A");
    for (int n = 0; n < TypeParam::kBlocks; ++n) EXPECT_EQ(this->Text(TypeParam::BlockField(n)), "") << n;
    EXPECT_EQ(this->sink.hint, Msg(MsgId::CardFound));
    EXPECT_EQ(this->sink.logNames(), QStringList({"rf_antenna_sta", "rf_init_type", "rf_antenna_sta", "rf_st_select"}));
}

// A failure at any step of the first attempt is reported, the second
// attempt starts again from the field reset and finds the card.
TYPED_TEST(StCardPanels, RequestTriesASecondTimeFromTheTop) {
    struct Case {
        const char *failing;
        int at; // index of the failing call in the attempt
    };
    const Case cases[] = {{"rf_antenna_sta", 0}, {"rf_init_type", 1}, {"rf_st_select", 3}};
    for (const Case &c : cases) {
        this->drv.clearCalls();
        this->sink.hint.clear();
        int calls = 0;
        this->drv.template on<&CReaderDriver::rf_init_type>([&](int, unsigned char) {
            return std::string(c.failing) == "rf_init_type" && calls++ == 0 ? 0x0B : 0;
        });
        this->drv.template on<&CReaderDriver::rf_antenna_sta>([&](int, unsigned char) {
            return std::string(c.failing) == "rf_antenna_sta" && calls++ == 0 ? 0x0B : 0;
        });
        this->card.selectFailures = std::string(c.failing) == "rf_st_select" ? 1 : 0;
        this->dlg->Click(TypeParam::kRequest);
        Names expected(kStSelectCalls.begin(), kStSelectCalls.begin() + c.at + 1);
        expected.insert(expected.end(), kStSelectCalls.begin(), kStSelectCalls.end());
        EXPECT_EQ(this->drv.names(), expected) << c.failing;
        EXPECT_EQ(this->Text(TypeParam::kChipId), "3A") << c.failing;
        EXPECT_EQ(this->sink.hint, Msg(MsgId::CardFound)) << c.failing;
    }
}

TYPED_TEST(StCardPanels, RequestWithNoCardReportsTheSecondFailureAndKeepsTheBlocks) {
    this->Type(TypeParam::kChipId, "77");
    this->FillBlocks("11");
    this->card.selectFailures = 2;
    this->dlg->Click(TypeParam::kRequest);
    EXPECT_EQ(this->drv.names(), Concat({kStSelectCalls, kStSelectCalls}));
    EXPECT_EQ(this->Text(TypeParam::kChipId), "");
    EXPECT_EQ(this->Text(TypeParam::BlockField(0)), "11");
    EXPECT_EQ(this->sink.hint, ErrorHint(0x01, "rf_st_select"));
    EXPECT_EQ(this->host.beeps.size(), 2u) << "each failed attempt is reported";
}

TYPED_TEST(StCardPanels, WithThePortClosedEveryButtonReportsOnly) {
    SetPortOpen(false);
    for (int button : {TypeParam::kRequest, TypeParam::kRead, TypeParam::kWrite, TypeParam::kLock}) {
        this->Type(TypeParam::kChipId, "77");
        this->Type(TypeParam::kLockReg, "01");
        this->FillBlocks("1122");
        this->dlg->Click(button);
        EXPECT_EQ(this->Text(TypeParam::kChipId), button == TypeParam::kRequest ? "" : "77") << button;
        EXPECT_EQ(this->Text(TypeParam::BlockField(0)), "1122") << button;
        EXPECT_EQ(this->sink.hint, "Error: 端口未打开") << button;
    }
    EXPECT_TRUE(this->drv.calls.empty());
    EXPECT_TRUE(this->sink.log.empty());
    EXPECT_TRUE(this->host.boxes.empty());
}

// The SRIX4K's system block 255 is read last.
TYPED_TEST(StCardPanels, ReadFillsEveryBlockInOrder) {
    this->dlg->Click(TypeParam::kRead);
    const int reads = TypeParam::kBlocks + (TypeParam::kSystemBlock >= 0 ? 1 : 0);
    EXPECT_EQ(this->drv.names(), Repeat(TypeParam::kReadName, reads));
    for (int n = 0; n < TypeParam::kBlocks; ++n) {
        EXPECT_EQ(this->ArgsOf(TypeParam::kReadName, n), (Args{0, n}));
        EXPECT_EQ(this->Text(TypeParam::BlockField(n)), this->card.Block(n)) << n;
    }
    if (TypeParam::kSystemBlock >= 0) {
        EXPECT_EQ(this->ArgsOf(TypeParam::kReadName, TypeParam::kBlocks), (Args{0, TypeParam::kSystemBlock}));
    }
    EXPECT_EQ(this->sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(static_cast<int>(this->sink.log.size()), reads);
}

// A read that fails, or answers a length other than one block, names the
// block; the blocks before it keep what was read and the rest are empty.
TYPED_TEST(StCardPanels, AFailedOrShortReadNamesTheBlockAndStops) {
    struct Case {
        int block, status, length;
        const char *hint;
    };
    const int last = TypeParam::kBlocks - 1;
    const std::string lastHint = "Error: 0 ,函数: 读Block: " + std::to_string(last) + " 页发生错误!";
    const Case cases[] = {
        {3, 0, 1, "Error: 0 ,函数: 读Block: 3 页发生错误!"},
        {0, 0x34, TypeParam::kBlockBytes, "Error: 34 ,函数: 读Block: 0 页发生错误!"},
        {5, 0, TypeParam::kBlockBytes + 1, "Error: 0 ,函数: 读Block: 5 页发生错误!"},
        {last, 0, 0, lastHint.c_str()},
    };
    for (const Case &c : cases) {
        this->drv.clearCalls();
        this->host.clear();
        this->card.readFaults = {{c.block, {c.status, c.length}}};
        this->FillBlocks("11");
        this->dlg->Click(TypeParam::kRead);
        EXPECT_EQ(this->drv.names(), Repeat(TypeParam::kReadName, c.block + 1)) << c.block;
        EXPECT_EQ(this->sink.hint, QString::fromUtf8(c.hint)) << c.block;
        EXPECT_EQ(this->host.beeps.size(), 1u) << "a failure, never the success wording";
        for (int n = 0; n < TypeParam::kBlocks; ++n)
            EXPECT_EQ(this->Text(TypeParam::BlockField(n)), n < c.block ? this->card.Block(n) : "") << c.block << " " << n;
    }
}

TYPED_TEST(StCardPanels, TheBlockListOffersTheWritableBlocks) {
    QComboBox *list = this->dlg->Combo(TypeParam::kBlockList);
    ASSERT_EQ(list->count(), TypeParam::kListed);
    for (int i = 0; i < list->count(); ++i) {
        EXPECT_EQ(list->itemText(i), QString::number(TypeParam::kFirstListed + i));
        EXPECT_EQ(list->itemData(i).toInt(), TypeParam::kFirstListed + i);
    }
    EXPECT_EQ(this->dlg->SelectedData(TypeParam::kBlockList), TypeParam::kFirstListed);
    for (int n = 0; n < TypeParam::kBlocks; ++n)
        EXPECT_EQ(this->dlg->Hex(TypeParam::BlockField(n))->GetByteLimit(), TypeParam::kBlockBytes) << n;
    EXPECT_EQ(this->dlg->Hex(TypeParam::kLockReg)->GetByteLimit(), 1);
}

// The field must hold one block: an odd last digit still makes a byte, a
// field a byte short or long is refused with a message and nothing is sent.
TYPED_TEST(StCardPanels, WriteSendsTheChosenBlockOrRefusesTheWrongByteCount) {
    const bool sr176 = TypeParam::kBlockBytes == 2;
    struct Case {
        const char *typed;
        std::vector<unsigned char> written; // empty: refused
        bool halfByte = false;              // refused for its odd digit count
    };
    // A half-typed byte is refused, never written with its digit as a byte
    // of its own ("123" is not 12 03).
    const std::vector<Case> cases =
        sr176 ? std::vector<Case>{{"1234", {0x12, 0x34}}, {"123", {}, true}, {"12", {}}, {"", {}}}
              : std::vector<Case>{{"A1B2C3D4", {0xA1, 0xB2, 0xC3, 0xD4}}, {"A1B2C3D", {}, true},
                                  {"A1B2C3", {}}, {"", {}}};
    const int block = TypeParam::kFirstListed + 3;
    for (const Case &c : cases) {
        this->drv.clearCalls();
        this->host.clear();
        this->card.writes.clear();
        this->sink.hint.clear();
        this->Type(TypeParam::BlockField(block), c.typed);
        this->Choose(TypeParam::kBlockList, block);
        this->dlg->Click(TypeParam::kWrite);
        if (c.written.empty()) {
            EXPECT_TRUE(this->drv.calls.empty()) << c.typed;
            ASSERT_EQ(this->host.boxes.size(), 1u) << c.typed;
            EXPECT_EQ(this->host.boxes[0].caption, "Error");
            EXPECT_EQ(this->host.boxes[0].text,
                      c.halfByte ? Msg(MsgId::HalfByte)
                                 : QString::fromUtf8("请在块数据区输满%1个字节!").arg(TypeParam::kBlockBytes));
            EXPECT_EQ(this->host.boxes[0].style, platform::MB_OK | platform::MB_ICONERROR);
            EXPECT_EQ(this->sink.hint, "Error: " + this->host.boxes[0].text) << "the refusal is the outcome";
        } else {
            ASSERT_EQ(this->card.writes.size(), 1u) << c.typed;
            EXPECT_EQ(this->card.writes[0].first, block);
            EXPECT_EQ(this->card.writes[0].second, c.written) << c.typed;
            EXPECT_EQ(this->sink.hint, Msg(MsgId::WriteDone));
            EXPECT_TRUE(this->host.boxes.empty());
        }
    }
}

// The chip's answer to a write is nothing; the panel reads the block back
// and shows what the card holds. Here the card ANDs what it is sent, as the
// SRIX4K's OTP blocks do.
TYPED_TEST(StCardPanels, WriteShowsTheBlockReadBackAndSaysWhenItIsNotWhatWasTyped) {
    const bool sr176 = TypeParam::kBlockBytes == 2;
    const int block = TypeParam::kFirstListed + 2;
    this->card.writeRule = [](unsigned char held, unsigned char sent) { return static_cast<unsigned char>(held & sent); };
    struct Case {
        const char *held, *typed, *shown;
        MsgId outcome;
    };
    const Case cases[] = {
        sr176 ? Case{"FFFF", "F00F", "F00F", MsgId::WriteDone} : Case{"FFFFFFFF", "F00F1234", "F00F1234", MsgId::WriteDone},
        sr176 ? Case{"F00F", "3C3C", "300C", MsgId::CardHoldsOtherThanTyped}
              : Case{"F00F1234", "3C3CFFFF", "300C1234", MsgId::CardHoldsOtherThanTyped},
    };
    this->Choose(TypeParam::kBlockList, block);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QByteArray held = QByteArray::fromHex(c.held);
        std::copy(held.begin(), held.end(), this->card.memory.begin() + block * TypeParam::kBlockBytes);
        this->Type(TypeParam::BlockField(block), c.typed);
        this->dlg->Click(TypeParam::kWrite);
        EXPECT_EQ(this->drv.names(), (Names{TypeParam::kWriteName, TypeParam::kReadName}));
        EXPECT_EQ(this->ArgsOf(TypeParam::kReadName), (Args{0, block}));
        EXPECT_EQ(this->Text(TypeParam::BlockField(block)), c.shown);
        EXPECT_EQ(this->sink.hint, Msg(c.outcome));
        this->drv.clearCalls();
    }
    // A read back that fails is reported as the read of that block.
    this->card.readFaults[block] = {0x04, 0};
    this->dlg->Click(TypeParam::kWrite);
    EXPECT_EQ(this->sink.hint, ErrorHint(0x04, MsgF(MsgId::ReadBlockError, block)));
}

// The lock register only ever gains protection: the SR176 sets the bits it is
// sent, the SRIX4K clears them. The register read back shows in its field.
TYPED_TEST(StCardPanels, LockShowsTheRegisterTheCardHoldsAfterwards) {
    const bool sr176 = TypeParam::kBlockBytes == 2;
    if (sr176)
        this->card.lockRule = [](unsigned char held, unsigned char sent) { return static_cast<unsigned char>(held | sent); };
    else
        this->card.lockRule = [](unsigned char held, unsigned char sent) { return static_cast<unsigned char>(held & sent); };
    this->card.lockRegister() = sr176 ? 0x08 : 0x7F;
    this->host.answers.assign({platform::IDOK});
    this->Type(TypeParam::kLockReg, sr176 ? "04" : "FE");
    this->dlg->Click(TypeParam::kLock);
    EXPECT_EQ(this->drv.names(), (Names{TypeParam::kLockName, TypeParam::kReadName}));
    EXPECT_EQ(this->ArgsOf(TypeParam::kReadName), (Args{0, TypeParam::kLockBlock}));
    EXPECT_EQ(this->Text(TypeParam::kLockReg), sr176 ? "0C" : "7E");
    EXPECT_EQ(this->sink.hint, Msg(MsgId::CardHoldsOtherThanTyped));
    if (sr176) {
        EXPECT_EQ(this->Text(TypeParam::BlockField(15)), this->card.Block(15)) << "block 15 as the card holds it";
    }
}

TYPED_TEST(StCardPanels, AFailedWriteIsReportedWithItsName) {
    this->card.writeStatus = 0x1F;
    this->FillBlocks(TypeParam::kBlockBytes == 2 ? "ABCD" : "ABCDEF01");
    this->dlg->Click(TypeParam::kWrite);
    EXPECT_EQ(this->drv.names(), Names{TypeParam::kWriteName});
    EXPECT_EQ(this->sink.hint, ErrorHint(0x1F, TypeParam::kWriteName));
}

TYPED_TEST(StCardPanels, LockAsksFirstAndSendsTheRegisterOnlyOnOk) {
    struct Case {
        const char *typed;
        std::vector<int> answers;
        int boxes;           // message boxes shown
        const char *boxText; // the first box
        std::vector<int> sent;
        QString hint;
    };
    // The question says what becomes permanent; a half-typed register is
    // refused before it is asked.
    const QByteArray lockQuestion = Msg(MsgId::LockRegQuestion).toUtf8();
    const QByteArray halfByte = Msg(MsgId::HalfByte).toUtf8();
    const Case cases[] = {
        {"5A", {platform::IDOK}, 1, lockQuestion.constData(), {0x5A}, Msg(MsgId::BlockLocked)},
        {"5A", {platform::IDCANCEL}, 1, lockQuestion.constData(), {}, ""},
        {"5", {}, 1, halfByte.constData(), {}, QStringLiteral("Error: ") + QString::fromUtf8(halfByte)},
        {"", {}, 1, "请在Lock_REG区输入1个字节!", {}, QString::fromUtf8("Error: 请在Lock_REG区输入1个字节!")},
    };
    for (const Case &c : cases) {
        this->drv.clearCalls();
        this->host.clear();
        this->card.locks.clear();
        this->sink.hint.clear();
        this->host.answers.assign(c.answers.begin(), c.answers.end());
        this->Type(TypeParam::kLockReg, c.typed);
        this->dlg->Click(TypeParam::kLock);
        ASSERT_EQ(static_cast<int>(this->host.boxes.size()), c.boxes) << c.typed;
        EXPECT_EQ(this->host.boxes[0].text, QString::fromUtf8(c.boxText)) << c.typed;
        const bool question = !c.answers.empty();
        EXPECT_EQ(this->host.boxes[0].caption, question ? "Warning" : "Error");
        EXPECT_EQ(this->host.boxes[0].style, question ? platform::MB_OKCANCEL | platform::MB_ICONQUESTION
                                                       : platform::MB_OK | platform::MB_ICONERROR);
        EXPECT_EQ(this->card.locks, c.sent) << c.typed;
        EXPECT_EQ(this->drv.names(), c.sent.empty() ? Names{} : (Names{TypeParam::kLockName, TypeParam::kReadName}))
            << "the register read back, nothing else sent";
        EXPECT_EQ(this->sink.hint, c.hint) << c.typed;
    }
}

TYPED_TEST(StCardPanels, AFailedLockIsReportedWithItsName) {
    this->card.lockStatus = 0x0C;
    this->Type(TypeParam::kLockReg, "FE");
    this->dlg->Click(TypeParam::kLock);
    EXPECT_EQ(this->drv.names(), Names{TypeParam::kLockName});
    EXPECT_EQ(this->sink.hint, ErrorHint(0x0C, TypeParam::kLockName));
}

} // namespace
