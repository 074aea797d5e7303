// The time the SRIX4K panel's Read spends outside the driver: 128 block
// reads and the system block's, each logged to a real, shown CProcessView and shown in its block
// field (half of them on the hidden page). The driver answers at once.
#include "app/ReaderDriver.h"
#include "perf/PanelBench.h"
#include "ui/panels/iso14443b/T145_Srix4kIds.h"
#include "ui/panels/iso14443b/CSrix4kDlg.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace ids::srix4k;

int VORLIX_API ReadBlock(int, unsigned char block, unsigned char *data, unsigned char *len) {
    for (int i = 0; i < 4; ++i) data[i] = static_cast<unsigned char>(block * 4 + i);
    *len = 4;
    return 0;
}

void InstallInstantDriver() { TheDriver().rf_srix4k_readblock = &ReadBlock; }

struct Bench : testing_support::PanelBench<CSrix4kDlg> {
    Bench() : PanelBench(&InstallInstantDriver) { QApplication::processEvents(); }
};

// The click alone: what the operator waits for before the window answers again.
void BM_Srix4kReadAll(benchmark::State &state) {
    Bench b;
    for (auto _ : state) b.panel.Click(kRead);
    if (b.view.LineCount() != 129) state.SkipWithError("the read did not run through");
}
BENCHMARK(BM_Srix4kReadAll)->Unit(benchmark::kMicrosecond);

// The click and the repaint of the panel and the log pane it causes.
void BM_Srix4kReadAllPainted(benchmark::State &state) {
    Bench b;
    for (auto _ : state) {
        b.panel.Click(kRead);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Srix4kReadAllPainted)->Unit(benchmark::kMicrosecond);

} // namespace
