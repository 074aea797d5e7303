// The sample on a PC/SC reader: VORLIX_READER names vpcd's first slot, where
// `vorlix-bench serve` presents the demo Mifare Classic 1K card of a bench
// of its own (tests/support/ServedBench.h); the form finds, reads, writes
// and halts it through pcscd whatever port it is given, and its writes reach
// the bench file.
#include "FormProbe.h"
#include "support/ServedBench.h"

#include "m1sample/VorlixReader.h"

#include <gtest/gtest.h>

using namespace m1sample_test;
using testing_support::ServedBench;

namespace {

::testing::Environment *const g_served = ::testing::AddGlobalTestEnvironment(new ServedBench);

const QString kTransportKey = QStringLiteral("FFFFFFFFFFFF");

class M1FormOnPcsc : public ::testing::Test {
protected:
    void SetUp() override {
        served = ServedBench::Instance();
        if (!served->WhyNot().empty()) GTEST_SKIP() << served->WhyNot();
        qputenv("VORLIX_READER", QByteArray::fromStdString(served->FieldSlot()));
        ASSERT_TRUE(served->Lay("demo-1k", "field"));
        laid = true;
    }
    void TearDown() override {
        if (laid) {
            EXPECT_TRUE(served->TakeOff("demo-1k", "field"));
        }
        qunsetenv("VORLIX_READER");
    }

    ServedBench *served = nullptr;
    bool laid = false;
    m1sample::VorlixReader reader;
    m1sample::TForm1 form{reader, kTransportKey};
    FormProbe probe{form};
};

TEST_F(M1FormOnPcsc, FindsReadsWritesAndHaltsTheServedCardWhateverThePort) {
    probe.choose("cb_port", "9"); // no port of the virtual reader: the PC/SC reader is opened all the same
    probe.click("Button1");
    ASSERT_EQ(probe.info(), QStringLiteral("寻卡成功"));
    EXPECT_EQ(probe.text("le_xlh"), QStringLiteral("5C3E9A21")) << "the demo card's UID";

    // The transport trailer of sector 0: key A never reads back.
    probe.choose("cb_kh", "3");
    probe.click("Button2");
    ASSERT_EQ(probe.info(), QStringLiteral(" 读卡成功！"));
    EXPECT_EQ(probe.text("le_sj"), QStringLiteral("000000000000FF078069FFFFFFFFFFFF"));

    const QString pattern = QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F0");
    probe.choose("cb_kh", "2");
    probe.setText("le_sj", pattern);
    probe.click("Button3");
    ASSERT_EQ(probe.info(), QStringLiteral(" 写卡成功！"));
    EXPECT_EQ(served->BenchBlock("demo-1k", 2), pattern);
    probe.setText("le_sj", QString());
    probe.click("Button2");
    EXPECT_EQ(probe.text("le_sj"), pattern);

    probe.click("Button4");
    EXPECT_EQ(probe.info(), QStringLiteral(" 卡休眠成功！"));
    probe.click("Button1");
    EXPECT_EQ(probe.info(), QStringLiteral("寻卡成功")) << "found again after the halt";
}

// A name no reader has: the open fails with the driver's "no such reader"
// (10h), never falling back to the virtual reader's card.
TEST_F(M1FormOnPcsc, AReaderNameThatIsNotThereFailsTheOpen) {
    qputenv("VORLIX_READER", "No Such Reader");
    probe.click("Button1");
    EXPECT_EQ(probe.info(), QStringLiteral(" 初始化串口失败，返回值：16"));
    EXPECT_EQ(probe.text("le_xlh"), QString());
}

} // namespace
