// The ISO 14443-4 CPU card panel created for one card code on a scripted
// driver: the three activation entries answer from scripted answers and a
// queue of statuses (one per call, 0 once the queue is empty), and the
// recording host and sink watch the operations. The port is open unless a
// test closes it; the program's folder, where the command history is kept,
// is a temporary one.
#pragma once

#include "PanelFixture.h"
#include "support/TestContext.h"
#include "platform/Paths.h"
#include "ui/panels/iso14443_4/T136_MifareProIds.h"
#include "ui/panels/iso14443_4/CMifareProDlg.h"
#include "ui/shell/CardTypes.h"

#include <QTemporaryDir>

#include <deque>
#include <map>

namespace testing_support {

inline QByteArray Bytes(std::initializer_list<unsigned char> bytes) {
    QByteArray out;
    for (unsigned char b : bytes) out.append(static_cast<char>(b));
    return out;
}

class MifareProFixture : public ::testing::Test {
protected:
    using ActivationFn = int(int, unsigned char, unsigned char *, unsigned char *);

    void SetUp() override {
        testing_support::TestContext().SetLanguage(0);
        SetPortOpen(true);
        ASSERT_TRUE(programDir.isValid());
        platform::SetExecutableDirForTesting(programDir.path());
        Script<&CReaderDriver::rf_typea_rst>("rf_typea_rst");
        Script<&CReaderDriver::rf_DESFire_rst>("rf_DESFire_rst");
        Script<&CReaderDriver::rf_atqb>("rf_atqb");
    }
    void TearDown() override {
        dlg.reset();
        SetPortOpen(false);
        platform::SetExecutableDirForTesting(QString());
        testing_support::TestContext().SetLanguage(0);
    }
    QString HistoryFile() const { return programDir.filePath("cosbooks.j"); }

    // A new panel for the code, the calls and the host's records forgotten.
    void Open(CardCode code, int templateId = ids::mifare_pro::kTemplate) {
        dlg.reset();
        dlg = std::make_unique<CMifareProDlg>(Code(code), templateId);
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
        drv.clearCalls();
        host.clear();
    }

    QString Text(int id) const { return dlg->GetDlgItemText(id); }
    void Type(int id, const QString &text) { dlg->SetDlgItemText(id, text); }
    Args ArgsOf(const std::string &name, int n = 0) const {
        for (const auto &c : drv.calls)
            if (c.name == name && n-- == 0) return c.args;
        return {};
    }
    int CountOf(const std::string &name) const {
        int n = 0;
        for (const auto &c : drv.calls) n += c.name == name;
        return n;
    }

    QTemporaryDir programDir;
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    std::unique_ptr<CMifareProDlg> dlg;
    // Answer of each activation entry, by name, and its statuses in call order.
    std::map<std::string, QByteArray> answers;
    std::map<std::string, std::deque<int>> statuses;

private:
    template <auto Entry>
    void Script(const std::string &name) {
        drv.on<Entry>([this, name](int, unsigned char, unsigned char *data, unsigned char *len) {
            std::deque<int> &queue = statuses[name];
            const int status = queue.empty() ? 0 : queue.front();
            if (!queue.empty()) queue.pop_front();
            if (status != 0) return status;
            const QByteArray &answer = answers[name];
            std::copy(answer.begin(), answer.end(), data);
            *len = static_cast<unsigned char>(answer.size());
            return 0;
        });
    }
};

} // namespace testing_support
