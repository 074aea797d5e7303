// The reader port owner: open, close, the state-change signal and the
// status bar texts of a successful open.
#include "support/PortState.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/shell/CReaderPort.h"

#include <gtest/gtest.h>

using testing_support::RecordingSink;
using testing_support::ScriptedDriver;

namespace {

using Names = std::vector<std::string>;
using Args = std::vector<long long>;

class ReaderPortTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::SetPortOpen(false); }
    void TearDown() override { testing_support::SetPortOpen(false); }

    // Records the states the signal carries from now on, in order.
    void Listen() {
        QObject::connect(&port, &CReaderPort::StateChanged, &m_receiver, [this](bool open) { states.push_back(open); });
    }

    ScriptedDriver drv;
    RecordingSink sink;
    CReaderPort &port = ThePort();
    std::vector<bool> states;
    QObject m_receiver; // the connection ends with the test
};

TEST_F(ReaderPortTest, OpenCallsTheDriverTellsTheShellAndSignalsOnce) {
    Listen();
    EXPECT_EQ(port.Open(&sink, 4, 38400), 0);
    EXPECT_TRUE(port.IsOpen());
    ASSERT_EQ(drv.names(), Names{"rf_init_com"});
    EXPECT_EQ(drv.calls[0].args, (Args{4, 38400}));
    EXPECT_EQ(states, std::vector<bool>{true});
    EXPECT_EQ(sink.port, 4);
    EXPECT_EQ(sink.baud, 38400);
}

TEST_F(ReaderPortTest, AFailedOpenClosesTheDriverPortAndStaysClosedWithoutSignalNamingThePortTried) {
    drv.setStatus("rf_init_com", 0x83);
    Listen();
    EXPECT_EQ(port.Open(&sink, 2, 19200), 0x83);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(drv.names(), (Names{"rf_init_com", "rf_close_com"}));
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(sink.port, 2) << "the status bar names the port tried, not one now closed";
    EXPECT_EQ(sink.baud, 19200);
}

TEST_F(ReaderPortTest, AFailedReopenLeavesThePortClosedAndSaysSo) {
    ASSERT_EQ(port.Open(&sink, 1, 19200), 0);
    drv.clearCalls();
    drv.setStatus("rf_init_com", 1);
    Listen();
    EXPECT_EQ(port.Open(&sink, 2, 19200), 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(drv.names(), (Names{"rf_close_com", "rf_init_com", "rf_close_com"}));
    EXPECT_EQ(states, std::vector<bool>{false});
}

TEST_F(ReaderPortTest, OpeningAnOpenPortClosesItFirst) {
    ASSERT_EQ(port.Open(&sink, 1, 19200), 0);
    drv.clearCalls();
    Listen();
    EXPECT_EQ(port.Open(&sink, 2, 9600), 0);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(drv.names(), (Names{"rf_close_com", "rf_init_com"}));
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_EQ(sink.port, 2);
}

TEST_F(ReaderPortTest, CloseCallsTheDriverOnceAndASecondCloseDoesNothing) {
    ASSERT_EQ(port.Open(&sink, 1, 19200), 0);
    drv.clearCalls();
    Listen();
    port.Close();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(drv.names(), Names{"rf_close_com"});
    EXPECT_EQ(states, std::vector<bool>{false});
}

TEST_F(ReaderPortTest, ClosingAClosedPortCallsNothing) {
    Listen();
    port.Close();
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(states.empty());
}

} // namespace
