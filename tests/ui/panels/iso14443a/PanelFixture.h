// A Mifare panel created on a scripted driver and card, with a
// recording host and sink; the port is open unless a test closes it.
#pragma once

#include "QStringPrinter.h"
#include "ScriptedCard.h"
#include "ui/panels/iso14443a/MifareClassicIds.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/StatusWords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

using Names = std::vector<std::string>;
using Args = std::vector<long long>;

// Uppercase hex of bytes, as the fields show them (computed apart from the codec under test).
inline QString HexOf(const std::vector<unsigned char> &bytes) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<int>(bytes.size())).toHex().toUpper());
}
inline std::vector<unsigned char> Slice(const std::vector<unsigned char> &v, int from, int n) {
    return {v.begin() + from, v.begin() + from + n};
}

// One attempt of find card, antenna reset to select.
inline const Names kFindCardCalls{"rf_antenna_sta", "rf_init_type", "rf_antenna_sta",
                                  "rf_request",     "rf_anticoll",  "rf_select"};

inline Names Concat(std::initializer_list<Names> parts) {
    Names out;
    for (const Names &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Names Repeat(const std::string &name, int n) { return Names(n, name); }

// The hint of a failed call: "Error: %x", the words of a status the driver
// defines in brackets, then M4 + name.
inline QString ErrorHint(unsigned status, const QString &name) {
    const QString words = StatusWords(static_cast<int>(status));
    return QStringLiteral("Error: %1").arg(status, 0, 16) + (words.isEmpty() ? QString() : " (" + words + ")") +
           Msg(4) + name;
}

template <class Panel>
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestContext().SetLanguage(0);
        testing_support::SetPortOpen(true);
        dlg = std::make_unique<Panel>();
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
        drv.clearCalls();
        host.clear();
    }
    void TearDown() override {
        dlg.reset();
        testing_support::SetPortOpen(false);
    }

    QString Text(int id) const { return dlg->GetDlgItemText(id); }
    void Type(int id, const QString &text) { dlg->SetDlgItemText(id, text); }
    // Selects the entry whose item data is value, as the operator would.
    void Choose(int listId, int value) {
        const int index = dlg->Combo(listId)->findData(value);
        ASSERT_GE(index, 0) << "list " << listId << " has no item " << value;
        dlg->SelectAndNotify(listId, index);
    }
    // Arguments of the n-th call of that name.
    Args ArgsOf(const std::string &name, int n = 0) const {
        for (const auto &c : drv.calls)
            if (c.name == name && n-- == 0) return c.args;
        return {};
    }
    // Finds the card once and forgets the calls, as a test's starting point.
    void SelectCard(int requestButton = ids::mifare_classic::kRequest) {
        dlg->Click(requestButton);
        drv.clearCalls();
        host.clear();
    }

    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    ScriptedCard card{drv};
    std::unique_ptr<Panel> dlg;
};

} // namespace testing_support
