// An ST short-range card behind the scripted driver, and a panel of either
// kind on it: what the SR176 and SRIX4K panel tests share. Each panel has a
// traits struct naming its ids, block shape and driver entries.
#pragma once

#include "../iso14443a/PanelFixture.h"
#include "support/TestContext.h"
#include "ui/panels/iso14443b/T144_Sr176Ids.h"
#include "ui/panels/iso14443b/T145_Srix4kIds.h"
#include "ui/panels/iso14443b/CSr176Dlg.h"
#include "ui/panels/iso14443b/CSrix4kDlg.h"

#include <QComboBox>

#include <functional>
#include <map>

namespace testing_support {

// For SR176: 16 blocks of two bytes each, with the list covering blocks 4 to 14. The lock register
// is byte 1 of block 15, and there is no system block.
struct Sr176Traits {
    using Panel = CSr176Dlg;
    static constexpr int kBlocks = 16, kBlockBytes = 2;
    static constexpr int kChipId = ids::sr176::kChipId, kLockReg = ids::sr176::kLockReg,
                         kBlockList = ids::sr176::kBlockList;
    static constexpr int kRequest = ids::sr176::kRequest, kRead = ids::sr176::kRead, kWrite = ids::sr176::kWrite,
                         kLock = ids::sr176::kLock;
    static constexpr int BlockField(int n) { return ids::sr176::BlockField(n); }
    static constexpr const char *kReadName = "rf_sr176_readblock";
    static constexpr const char *kWriteName = "rf_sr176_writeblock";
    static constexpr const char *kLockName = "rf_sr176_protectblock";
    static constexpr int kFirstListed = 4, kListed = 11;
    static constexpr int kLockBlock = 15, kLockByte = 1; // beside the chip ID
    static constexpr int kSystemBlock = -1;              // none besides the 16
};

// For SRIX4K: 128 blocks of four bytes each, all listed from 0. The lock register is byte 3 of
// block 255, which is the system block.
struct Srix4kTraits {
    using Panel = CSrix4kDlg;
    static constexpr int kBlocks = 128, kBlockBytes = 4;
    static constexpr int kChipId = ids::srix4k::kChipId, kLockReg = ids::srix4k::kLockReg,
                         kBlockList = ids::srix4k::kBlockList;
    static constexpr int kRequest = ids::srix4k::kRequest, kRead = ids::srix4k::kRead,
                         kWrite = ids::srix4k::kWrite, kLock = ids::srix4k::kLock;
    static constexpr int BlockField(int n) { return ids::srix4k::BlockField(n); }
    static constexpr const char *kReadName = "rf_srix4k_readblock";
    static constexpr const char *kWriteName = "rf_srix4k_writeblock";
    static constexpr const char *kLockName = "rf_srix4k_writelockreg";
    static constexpr int kFirstListed = 0, kListed = 128;
    static constexpr int kLockBlock = 255, kLockByte = 3; // the system block
    static constexpr int kSystemBlock = 255;              // read after the 128 blocks
};

// One attempt of the ST select.
inline const Names kStSelectCalls{"rf_antenna_sta", "rf_init_type", "rf_antenna_sta", "rf_st_select"};

// The card: memory of blocks (up to the one of the lock register), a chip
// ID, a UID, and faults to inject. A write stores what the rule of the block
// makes of the data (as given, unless a test says otherwise), and the lock
// entry what the register's rule makes of the value.
template <class Traits>
class ScriptedStCard {
public:
    // Memory runs up to and including the lock block. That is (15 + 1) * 2 = 32 bytes for SR176
    // and (255 + 1) * 4 = 1024 for SRIX4K, so block 255 indexes directly. Byte i holds i * 13 + 5,
    // truncated to a byte, so byte 2 is 0x1F.
    explicit ScriptedStCard(ScriptedDriver &drv) {
        for (int i = 0; i < (Traits::kLockBlock + 1) * Traits::kBlockBytes; ++i)
            memory.push_back(static_cast<unsigned char>(i * 13 + 5));
        // The select fails with status 0x01 as many times as selectFailures says, counting down.
        // After that it answers the chip ID in the first byte.
        drv.on<&CReaderDriver::rf_st_select>([this](int, unsigned char *answer) {
            if (selectFailures > 0) {
                --selectFailures;
                return 0x01;
            }
            answer[0] = chipId;
            return 0;
        });
        // An injected fault returns its status and answered length without copying any data.
        // Otherwise the handler copies the block's bytes from memory.
        auto read = [this](int, unsigned char block, unsigned char *data, unsigned char *len) {
            auto fault = readFaults.find(block);
            if (fault != readFaults.end()) {
                *len = static_cast<unsigned char>(fault->second.second);
                return fault->second.first;
            }
            std::copy_n(memory.begin() + block * Traits::kBlockBytes, Traits::kBlockBytes, data);
            *len = Traits::kBlockBytes;
            return 0;
        };
        // Every write is recorded, even a failing one. Memory changes only when writeStatus is 0,
        // with each byte passed through writeRule together with the byte it replaces.
        auto write = [this](int, unsigned char block, const unsigned char *data) {
            writes.emplace_back(block, std::vector<unsigned char>(data, data + Traits::kBlockBytes));
            if (writeStatus == 0)
                for (int i = 0; i < Traits::kBlockBytes; ++i) {
                    unsigned char &held = memory[block * Traits::kBlockBytes + i];
                    held = writeRule(held, data[i]);
                }
            return writeStatus;
        };
        // Every lock value is recorded. The register changes through lockRule only when lockStatus
        // is 0.
        auto lock = [this](int, unsigned char value) {
            locks.push_back(value);
            if (lockStatus == 0) lockRegister() = lockRule(lockRegister(), value);
            return lockStatus;
        };
        // Sixteen blocks select the SR176 entry points, and any other count selects the SRIX4K
        // ones.
        if constexpr (Traits::kBlocks == 16) {
            drv.on<&CReaderDriver::rf_sr176_readblock>(read);
            drv.on<&CReaderDriver::rf_sr176_writeblock>(write);
            drv.on<&CReaderDriver::rf_sr176_protectblock>(lock);
        } else {
            drv.on<&CReaderDriver::rf_srix4k_readblock>(read);
            drv.on<&CReaderDriver::rf_srix4k_writeblock>(write);
            drv.on<&CReaderDriver::rf_srix4k_writelockreg>(lock);
        }
    }
    QString Block(int n) const { return HexOf(Slice(memory, n * Traits::kBlockBytes, Traits::kBlockBytes)); }
    // This is a reference into memory itself, so the lock entry and a write to the block that
    // holds the register change the same byte.
    unsigned char &lockRegister() { return memory[Traits::kLockBlock * Traits::kBlockBytes + Traits::kLockByte]; }

    using Rule = std::function<unsigned char(unsigned char held, unsigned char sent)>;
    static unsigned char AsSent(unsigned char, unsigned char sent) { return sent; }

    std::vector<unsigned char> memory;
    unsigned char chipId = 0x3A;
    int selectFailures = 0;
    // Each entry maps a block to its status and the length answered.
    std::map<int, std::pair<int, int>> readFaults; // block -> status, length answered
    int writeStatus = 0;
    int lockStatus = 0;
    std::vector<std::pair<int, std::vector<unsigned char>>> writes;
    std::vector<int> locks;
    Rule writeRule = AsSent;
    Rule lockRule = AsSent;
};

template <class Traits>
class StCardPanelTest : public ::testing::Test {
protected:
    // The port is opened before the panel is created. Calls and host records from creation are
    // then cleared, so each test counts only its own.
    void SetUp() override {
        testing_support::TestContext().SetLanguage(0);
        SetPortOpen(true);
        dlg = std::make_unique<typename Traits::Panel>();
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
        drv.clearCalls();
        host.clear();
    }
    // The panel is destroyed before the port is closed.
    void TearDown() override {
        dlg.reset();
        SetPortOpen(false);
    }
    QString Text(int id) const { return dlg->GetDlgItemText(id); }
    void Type(int id, const QString &text) { dlg->SetDlgItemText(id, text); }
    void FillBlocks(const QString &text) {
        for (int n = 0; n < Traits::kBlocks; ++n) Type(Traits::BlockField(n), text);
    }
    // The item is found by its data, which is the block number, not by its position in the list.
    void Choose(int listId, int value) {
        const int index = dlg->Combo(listId)->findData(value);
        ASSERT_GE(index, 0) << "list " << listId << " has no item " << value;
        dlg->SelectAndNotify(listId, index);
    }
    // This returns the arguments of the nth call to the name, counting from 0, or empty arguments
    // if there are fewer calls.
    Args ArgsOf(const std::string &name, int n = 0) const {
        for (const auto &c : drv.calls)
            if (c.name == name && n-- == 0) return c.args;
        return {};
    }

    RecordingHost host;
    RecordingSink sink;
    // The driver is declared before the card because members initialize in declaration order, and
    // the card registers its handlers on the driver as it is constructed.
    ScriptedDriver drv;
    ScriptedStCard<Traits> card{drv};
    std::unique_ptr<typename Traits::Panel> dlg;
};

} // namespace testing_support
