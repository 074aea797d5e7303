// The reader-operation layer of the panels on a scripted driver: the names
// a call is logged under come from the driver's interface list, the log
// policy of each call, and the sequences panels share (field reset,
// request and select, halt, type B, ISO 15693 inventory, contact slot).
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/ReaderSequences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

using Names = std::vector<std::string>;
using Args = std::vector<long long>;

// ---------------------------------------------------------------- names

static_assert(std::string_view(kDriverEntryName<&CReaderDriver::rf_request>) == "rf_request");
static_assert(std::string_view(kDriverEntryName<&CReaderDriver::ISO15693_Inventorys>) == "ISO15693_Inventorys");
static_assert(!kIsDriverEntry<&CReaderDriver::reserved_8>, "reserved slots have no name");

// Every named slot of the binding table has exactly the name the binding
// visits it under: the list that binds the entries is the one that names them.
TEST(DriverEntryNameTest, EveryNamedSlotIsNamedAsTheBindingNamesIt) {
    std::set<std::string> bindingNames;
    TheDriver().ForEachEntry([&](auto, const char *name, bool, auto &) {
        if (*name) bindingNames.insert(name);
    });
    std::set<std::string> listNames;
#define COLLECT_(ord, name, params) listNames.insert(kDriverEntryName<&CReaderDriver::name>);
    VORLIX_NAMED_ENTRIES(COLLECT_)
#undef COLLECT_
    EXPECT_EQ(listNames, bindingNames);
    EXPECT_GT(listNames.size(), 70u);
}

class ReaderOpTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::SetPortOpen(true); }
    void TearDown() override { testing_support::SetPortOpen(false); }
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
};

// ---------------------------------------------------------------- policy

TEST_F(ReaderOpTest, TheCallReachesTheEntryWithItsArgumentsAndIsLoggedUnderItsName) {
    DeviceOp op(testing_support::TestContext());
    EXPECT_TRUE(op.call<&CReaderDriver::rf_beep>(kDev, static_cast<unsigned char>(7)));
    EXPECT_EQ(drv.names(), Names{"rf_beep"});
    EXPECT_EQ(drv.calls[0].args, (Args{0, 7}));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_beep"});
}

struct PolicyCase {
    CallLog log;
    int status;
    bool listed;    // a log line appears
    bool reported;  // the hint names the failure
    bool result;
};

std::string PolicyCaseName(const ::testing::TestParamInfo<PolicyCase> &info) {
    static const char *const kNames[] = {"Always", "Never", "OnSuccess", "LogOnly"};
    return std::string(kNames[static_cast<int>(info.param.log)]) + (info.param.status ? "Failing" : "Succeeding");
}

class PolicyTest : public ReaderOpTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(PolicyTest, LogsAndReportsAsThePolicySays) {
    const PolicyCase c = GetParam();
    drv.setStatus("rf_halt", c.status);
    DeviceOp op(testing_support::TestContext()); // starts with a blank hint
    sink.hint = "untouched";
    EXPECT_EQ(op.call<&CReaderDriver::rf_halt>(c.log, kDev), c.result);
    if (c.listed) {
        ASSERT_EQ(sink.log.size(), 1u);
        EXPECT_EQ(sink.log[0], std::make_pair(QString("rf_halt"), c.status));
    } else {
        EXPECT_TRUE(sink.log.empty());
    }
    if (c.reported) {
        EXPECT_EQ(sink.hint, QStringLiteral("Error: %1").arg(c.status, 0, 16) + Msg(MsgId::FunctionLabel) + "rf_halt");
        EXPECT_EQ(host.beeps.size(), 1u);
    } else {
        EXPECT_EQ(sink.hint, "untouched") << "a success leaves the outcome to the operation";
        EXPECT_TRUE(host.beeps.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(AllPolicies, PolicyTest,
                         ::testing::Values(PolicyCase{CallLog::Always, 0, true, false, true},
                                           PolicyCase{CallLog::Always, 0x2a, true, true, false},
                                           PolicyCase{CallLog::Never, 0, false, false, true},
                                           PolicyCase{CallLog::Never, 0x2a, false, true, false},
                                           PolicyCase{CallLog::OnSuccess, 0, true, false, true},
                                           PolicyCase{CallLog::OnSuccess, 0x2a, false, true, false},
                                           PolicyCase{CallLog::LogOnly, 0, true, false, true},
                                           PolicyCase{CallLog::LogOnly, 0x2a, true, false, false}),
                         PolicyCaseName);

TEST_F(ReaderOpTest, AFailureReportedUnderAnotherNameIsStillLoggedUnderTheEntrysName) {
    drv.setStatus("rf_M1_read", 5);
    DeviceOp op(testing_support::TestContext());
    unsigned char data[256] = {}, length = 0;
    EXPECT_FALSE(op.callReportedAs<&CReaderDriver::rf_M1_read>("page group 2", kDev, 8, data, &length));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_M1_read"});
    EXPECT_EQ(sink.hint, "Error: 5 (" + Msg(MsgId::StatusCollision) + ")" + Msg(MsgId::FunctionLabel) + "page group 2");
}

TEST_F(ReaderOpTest, AWrongLengthIsReportedAsAFailedCallWithStatusZero) {
    DeviceOp op(testing_support::TestContext());
    op.failWrongLength("rf_atqb");
    EXPECT_EQ(sink.hint, "Error: 0" + Msg(MsgId::FunctionLabel) + "rf_atqb");
    EXPECT_EQ(host.beeps.size(), 1u);
}

// ---------------------------------------------------------------- shared sequences

struct FieldCase {
    reader::Protocol protocol;
    reader::FieldWaits waits;
    std::vector<unsigned> sleeps;
};

TEST_F(ReaderOpTest, FieldResetSwitchesOffChoosesTheProtocolSwitchesOnAndWaitsAsAsked) {
    const FieldCase cases[] = {
        {reader::Protocol::Iso14443A, reader::kUsualFieldWaits, {20, 20, 50}},
        {reader::Protocol::Iso14443B, {0, 20, 0}, {20}},
        {reader::Protocol::Iso15693, {0, 0, 0}, {}},
    };
    for (const FieldCase &c : cases) {
        drv.clearCalls();
        host.clear();
        DeviceOp op(testing_support::TestContext());
        EXPECT_TRUE(reader::ResetField(op, c.protocol, c.waits));
        EXPECT_EQ(drv.names(), (Names{"rf_antenna_sta", "rf_init_type", "rf_antenna_sta"}));
        EXPECT_EQ(drv.calls[0].args, (Args{0, 0}));
        EXPECT_EQ(drv.calls[1].args, (Args{0, static_cast<long long>(c.protocol)}));
        EXPECT_EQ(drv.calls[2].args, (Args{0, 1}));
        EXPECT_EQ(host.sleeps, c.sleeps);
    }
}

TEST_F(ReaderOpTest, FieldResetStopsAtTheFirstFailureWithoutWaitingFurther) {
    drv.setStatus("rf_init_type", 1);
    DeviceOp op(testing_support::TestContext());
    EXPECT_FALSE(reader::ResetField(op, reader::Protocol::Iso14443A));
    EXPECT_EQ(drv.names(), (Names{"rf_antenna_sta", "rf_init_type"}));
    EXPECT_EQ(host.sleeps, std::vector<unsigned>{20});
}

TEST_F(ReaderOpTest, RequestAndSelectGivesTheFourByteSerial) {
    drv.on<&CReaderDriver::rf_anticoll>([](int, unsigned char, unsigned char *snr, unsigned char *len) {
        std::memcpy(snr, "\x11\x22\x33\x44", 4);
        *len = 4;
        return 0;
    });
    DeviceOp op(testing_support::TestContext());
    const auto serial = reader::RequestAndSelect(op, reader::Request::Idle);
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(*serial, QByteArray("\x11\x22\x33\x44", 4));
    EXPECT_EQ(drv.names(), (Names{"rf_request", "rf_anticoll", "rf_select"}));
    EXPECT_EQ(drv.calls[0].args, (Args{0, 0x26}));
    EXPECT_EQ(drv.calls[1].args, (Args{0, 4}));
    EXPECT_EQ(drv.calls[2].args, (Args{0, 4}));
}

TEST_F(ReaderOpTest, ASerialOfAnotherLengthFailsBeforeSelect) {
    drv.on<&CReaderDriver::rf_anticoll>([](int, unsigned char, unsigned char *, unsigned char *len) {
        *len = 7;
        return 0;
    });
    DeviceOp op(testing_support::TestContext());
    EXPECT_FALSE(reader::RequestAndSelect(op, reader::Request::All).has_value());
    EXPECT_EQ(drv.names(), (Names{"rf_request", "rf_anticoll"}));
    EXPECT_EQ(sink.hint, "Error: 0" + Msg(MsgId::FunctionLabel) + "rf_anticoll");
}

TEST_F(ReaderOpTest, AttemptStopsAtTheFirstSuccess) {
    int tries = 0;
    EXPECT_TRUE(reader::Attempt(3, [&] { return ++tries == 2; }));
    EXPECT_EQ(tries, 2);
    tries = 0;
    EXPECT_FALSE(reader::Attempt(2, [&] { ++tries; return false; }));
    EXPECT_EQ(tries, 2);
}

TEST_F(ReaderOpTest, HaltOperationChecksThePortThenHalts) {
    reader::RunHaltOperation(testing_support::TestContext());
    EXPECT_EQ(drv.names(), Names{"rf_halt"});
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    drv.clearCalls();
    testing_support::SetPortOpen(false);
    reader::RunHaltOperation(testing_support::TestContext());
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen));
}

// ---------------------------------------------------------------- prepared for the coming panels

TEST_F(ReaderOpTest, TypeBActivationResetsTheFieldForTypeBThenAsksForTheAnswerToRequest) {
    drv.on<&CReaderDriver::rf_atqb>([](int, unsigned char, unsigned char *data, unsigned char *len) {
        for (int i = 0; i < 12; ++i) data[i] = static_cast<unsigned char>(0x50 + i);
        *len = 12;
        return 0;
    });
    DeviceOp op(testing_support::TestContext());
    const auto answer = reader::ActivateTypeB(op, reader::kUsualFieldWaits, 12);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->size(), 12);
    EXPECT_EQ(static_cast<unsigned char>(answer->at(1)), 0x51);
    EXPECT_EQ(drv.names(), (Names{"rf_antenna_sta", "rf_init_type", "rf_antenna_sta", "rf_atqb"}));
    EXPECT_EQ(drv.calls[1].args, (Args{0, 0x42}));
    EXPECT_EQ(drv.calls[3].args, (Args{0, 0}));
    EXPECT_EQ(host.sleeps, (std::vector<unsigned>{20, 20, 50}));
}

TEST_F(ReaderOpTest, AnAnswerToRequestOfTheWrongLengthFailsWithStatusZero) {
    drv.on<&CReaderDriver::rf_atqb>([](int, unsigned char, unsigned char *, unsigned char *len) {
        *len = 11;
        return 0;
    });
    DeviceOp op(testing_support::TestContext());
    EXPECT_FALSE(reader::RequestTypeB(op, 12).has_value());
    EXPECT_EQ(sink.hint, "Error: 0" + Msg(MsgId::FunctionLabel) + "rf_atqb");
    drv.clearCalls();
    EXPECT_TRUE(reader::RequestTypeB(op).has_value()) << "no length asked: any answer does";
}

TEST_F(ReaderOpTest, InventoryChoosesIso15693AndCutsTheAnswerIntoUids) {
    drv.on<&CReaderDriver::ISO15693_Inventorys>([](int, unsigned char *data, unsigned char *len) {
        for (int i = 0; i < 22; ++i) data[i] = static_cast<unsigned char>(i); // two records and a partial one
        *len = 22;
        return 0;
    });
    DeviceOp op(testing_support::TestContext());
    ASSERT_TRUE(reader::ChooseIso15693(op));
    std::vector<QByteArray> uids;
    ASSERT_TRUE(reader::Inventory(op, uids));
    EXPECT_EQ(drv.names(), (Names{"rf_init_type", "ISO15693_Inventorys"}));
    EXPECT_EQ(drv.calls[0].args, (Args{0, 0x31}));
    ASSERT_EQ(uids.size(), 2u) << "a trailing partial record is ignored";
    EXPECT_EQ(uids[0], QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    EXPECT_EQ(uids[1], QByteArray("\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11", 8));
}

TEST_F(ReaderOpTest, AFailedInventoryLeavesTheUidsAlone) {
    drv.setStatus("ISO15693_Inventorys", 0x34); // a status without words
    DeviceOp op(testing_support::TestContext());
    std::vector<QByteArray> uids{QByteArray("kept")};
    EXPECT_FALSE(reader::Inventory(op, uids));
    EXPECT_EQ(uids.size(), 1u);
    EXPECT_EQ(sink.hint, "Error: 34" + Msg(MsgId::FunctionLabel) + "ISO15693_Inventorys");
}

TEST_F(ReaderOpTest, ContactResetPowersTheSlotThenGivesTheAnswerToReset) {
    drv.on<&CReaderDriver::smartcard_rst>([](int, unsigned char *atr, unsigned char *len) {
        std::memcpy(atr, "\x3b\x02\x14\x50", 4);
        *len = 4;
        return 0;
    });
    DeviceOp op(testing_support::TestContext());
    const auto atr = reader::ResetContactCard(op);
    ASSERT_TRUE(atr.has_value());
    EXPECT_EQ(*atr, QByteArray("\x3b\x02\x14\x50", 4));
    EXPECT_EQ(drv.names(), (Names{"OpenCard", "smartcard_rst"}));
    EXPECT_EQ(sink.logNames(), (QStringList{"OpenCard", "smartcard_rst"}));
}

TEST_F(ReaderOpTest, NoSlotPowerNoReset) {
    drv.setStatus("OpenCard", 1);
    DeviceOp op(testing_support::TestContext());
    EXPECT_FALSE(reader::ResetContactCard(op).has_value());
    EXPECT_EQ(drv.names(), Names{"OpenCard"});
    EXPECT_EQ(sink.hint, "Error: 1 (" + Msg(MsgId::StatusPortClosed) + ")" + Msg(MsgId::FunctionLabel) + "OpenCard");
}

} // namespace
