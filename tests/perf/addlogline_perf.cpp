// The log pane's cost for one operation: ClearLog, then n AddLogLine calls,
// then the repaint they cause, on a shown pane of a realistic size.
#include "support/TestContext.h"
#include "ui/shell/CProcessView.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

void BM_OperationLogging(benchmark::State &state) {
    const int lines = static_cast<int>(state.range(0));
    CProcessView view(testing_support::TestContext());
    view.resize(1280, 300);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.ClearLog();
        for (int i = 0; i < lines; ++i) view.AddLogLine(QStringLiteral("rf_M1_read"), i % 4 == 3 ? 0x14 : 0);
        QApplication::processEvents(); // the repaint
    }
    state.SetItemsProcessed(state.iterations() * lines); // lines per second
}
BENCHMARK(BM_OperationLogging)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);

} // namespace
