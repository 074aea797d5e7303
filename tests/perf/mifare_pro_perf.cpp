// The time the ISO 14443-4 CPU card panel spends outside the driver: Send
// of a READ BINARY whose 34-byte answer joins a result list of n lines (the
// command entering the history first), and Reset of a Mifare Pro(X) (field
// reset and one activation). The driver is a handful of plain functions that
// answer at once; the log goes to a real, shown CProcessView; the command
// history is kept in a temporary folder.
#include "app/ReaderDriver.h"
#include "support/TestContext.h"
#include "perf/PanelBench.h"
#include "platform/Paths.h"
#include "ui/panels/iso14443_4/T136_MifareProIds.h"
#include "ui/panels/iso14443_4/CMifareProDlg.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/CardTypes.h"
#include "ui/shell/Messages.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

using namespace ids::mifare_pro;

namespace {

constexpr unsigned char kAnswer[] = {0x3B, 0x8E, 0x21, 0x7D, 0x11, 0x78, 0x80, 0x70, 0x02};

int VORLIX_API AntennaOrProtocol(int, unsigned char) { return 0; }
int VORLIX_API TypeAReset(int, unsigned char, unsigned char *data, unsigned char *len) {
    std::memcpy(data, kAnswer, sizeof kAnswer);
    *len = sizeof kAnswer;
    return 0;
}
// 32 bytes of data and the status word 90 00.
int VORLIX_API Command(int, const unsigned char *, int, unsigned char *resp, unsigned char *len) {
    std::memset(resp, 0x5A, 32);
    resp[32] = 0x90;
    resp[33] = 0x00;
    *len = 34;
    return 0;
}

void InstallInstantDriver() {
    CReaderDriver &drv = TheDriver();
    drv.rf_antenna_sta = &AntennaOrProtocol;
    drv.rf_init_type = &AntennaOrProtocol;
    drv.rf_typea_rst = &TypeAReset;
    drv.rf_cos_command = &Command;
}

// The program's folder, where the panel keeps its history, is a temporary one
// from before the panel starts until after it has gone.
struct TemporaryProgramDir {
    TemporaryProgramDir() { platform::SetExecutableDirForTesting(dir.path()); }
    ~TemporaryProgramDir() { platform::SetExecutableDirForTesting(QString()); }
    QTemporaryDir dir;
};

struct Bench : TemporaryProgramDir, testing_support::PanelBench<CMifareProDlg> {
    Bench() : PanelBench(&InstallInstantDriver, Code(CardCode::MifarePro)) {
        panel.SetDlgItemText(kCommand, QStringLiteral("00B0810020"));
        QApplication::processEvents();
    }
    CResultList &results() { return *panel.Item<CResultList>(kResults); }
    void fillResults(int lines) {
        for (int i = 0; i < lines; ++i) results().AddLine(QStringLiteral("%1").arg(i, 68, 16, QChar('0')));
    }
};

// The click alone, the list holding range(0) lines before it.
void BM_Send(benchmark::State &state) {
    Bench b;
    const int lines = static_cast<int>(state.range(0));
    b.fillResults(lines);
    for (auto _ : state) {
        b.panel.Click(kSend);
        state.PauseTiming();
        delete b.results().takeItem(b.results().count() - 1);
        state.ResumeTiming();
    }
    b.panel.Click(kSend);
    if (b.sink.Hint() != Msg(MsgId::SendDone) || b.results().LineCount() != lines + 1)
        state.SkipWithError("the send did not run through");
}
BENCHMARK(BM_Send)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The click and the repaint of the list and the log pane it causes.
void BM_SendPainted(benchmark::State &state) {
    Bench b;
    b.fillResults(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.panel.Click(kSend);
        QApplication::processEvents();
        state.PauseTiming();
        delete b.results().takeItem(b.results().count() - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SendPainted)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Reset(benchmark::State &state) {
    Bench b;
    for (auto _ : state) b.panel.Click(kReset);
    if (b.sink.Hint() != Msg(MsgId::ResetDone) || b.panel.GetDlgItemText(kCsn) != "3B8E217D")
        state.SkipWithError("the reset did not run through");
}
BENCHMARK(BM_Reset)->Unit(benchmark::kMicrosecond);

} // namespace
