// The time the contact CPU card panel spends outside the driver on Send:
// the command read from its field, added to a history of 200 entries (the
// cap reached, so the oldest goes), the call logged into a real, shown log
// pane, and the response added as the selected line of a list that already
// holds 1,000 lines. Two commands alternate, so every Send adds an entry.
// Each added line is taken off again outside the timed part, so every Send
// meets the same list.
#include "app/ReaderDriver.h"
#include "support/TestContext.h"
#include "perf/PanelBench.h"
#include "platform/Paths.h"
#include "ui/panels/contact/T148_CpuCardIds.h"
#include "ui/panels/contact/CCpuCardDlg.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/HexCodec.h"
#include "ui/shell/Messages.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

using namespace ids::cpu_card;

namespace {

constexpr int kListLines = 1000;
constexpr int kHistoryEntries = 200;

// A 32-byte record and the status word, as a READ RECORD answers.
int VORLIX_API Cos(int, const unsigned char *, int, unsigned char *resp, unsigned char *len) {
    std::memset(resp, 0x5A, 32);
    resp[32] = 0x90;
    resp[33] = 0x00;
    *len = 34;
    return 0;
}

void InstallInstantDriver() { TheDriver().smartcard_cos = &Cos; }

// The history file goes to a folder of its own, set before the panel reads it.
struct HistoryFolder {
    HistoryFolder() { platform::SetExecutableDirForTesting(dir.path()); }
    ~HistoryFolder() { platform::SetExecutableDirForTesting(QString()); }
    QTemporaryDir dir;
};

struct Bench : HistoryFolder, testing_support::PanelBench<CCpuCardDlg> {
    Bench() : PanelBench(&InstallInstantDriver) {
        for (int i = 0; i < kHistoryEntries; ++i)
            panel.Console().History().Add(QStringLiteral("00B2%1040000").arg(i % 256, 2, 16, QChar('0')).toUpper().toLatin1());
        for (int i = 0; i < kListLines; ++i) Results().AddLine(QStringLiteral("%1").arg(i, 68, 10, QChar('0')));
        QApplication::processEvents();
    }
    CResultList &Results() { return *panel.Item<CResultList>(kResults); }
    // One Send of the next command, timed (with the repaint it causes when
    // painted); the added line is taken off after.
    double TimedSend(int n, bool painted) {
        panel.SetDlgItemText(kCommand, n % 2 ? QStringLiteral("00B2010C20") : QStringLiteral("00B2020C20"));
        const auto start = std::chrono::steady_clock::now();
        panel.Click(kSend);
        if (painted) QApplication::processEvents();
        const auto stop = std::chrono::steady_clock::now();
        delete Results().takeItem(Results().count() - 1);
        return std::chrono::duration<double>(stop - start).count();
    }
    bool ranThrough() {
        return sink.Hint() == Msg(MsgId::Ok) && view.LineCount() == 1 &&
               panel.Console().History().GetCount() == CCommandHistory::kMaxEntries;
    }
};

void BM_SendWithLongListAndFullHistory(benchmark::State &state) {
    Bench b;
    int n = 0;
    for (auto _ : state) state.SetIterationTime(b.TimedSend(n++, false));
    if (!b.ranThrough()) state.SkipWithError("the send did not run through");
}
BENCHMARK(BM_SendWithLongListAndFullHistory)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The click and the repaint of the list and the log pane it causes.
void BM_SendWithLongListAndFullHistoryPainted(benchmark::State &state) {
    Bench b;
    int n = 0;
    for (auto _ : state) state.SetIterationTime(b.TimedSend(n++, true));
    if (!b.ranThrough()) state.SkipWithError("the send did not run through");
}
BENCHMARK(BM_SendWithLongListAndFullHistoryPainted)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
