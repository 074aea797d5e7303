// The time the ISO 14443-B panels spend outside the driver: Read Card of the
// AT88RF020 panel (31 pages read, each logged, split into its fields) and
// Read of page 0 on the TRH1064 panel (the page shown and its configuration
// byte decoded into the access-right grid). The driver is a handful of
// plain functions that answer at once; the log goes to a real, shown
// CProcessView.
#include "app/ReaderDriver.h"
#include "support/TestContext.h"
#include "perf/PanelBench.h"
#include "ui/panels/iso14443b/T132_At88rf020Ids.h"
#include "ui/panels/iso14443b/T159_Trh1064Ids.h"
#include "ui/panels/iso14443b/CAt88rf020Dlg.h"
#include "ui/panels/iso14443b/CTrh1064Dlg.h"
#include "ui/shell/Messages.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

int VORLIX_API At020Read(int, unsigned char page, unsigned char *data, unsigned char *len) {
    std::memset(data, page, 8);
    *len = 8;
    return 0;
}

int VORLIX_API Trh1064Read(int, unsigned char page, unsigned char *data, unsigned char *len) {
    *len = page == 1 ? 40 : 8;
    std::memset(data, 0x3C, *len);
    return 0;
}

void InstallInstantDriver() {
    CReaderDriver &drv = TheDriver();
    drv.rf_at020_read = &At020Read;
    drv.rf_thr1064_read = &Trh1064Read;
}

using At88rf020Bench = testing_support::PanelBench<CAt88rf020Dlg>;
using Trh1064Bench = testing_support::PanelBench<CTrh1064Dlg>;

// The click alone: what the operator waits for before the window answers again.
void BM_At88rf020ReadCard(benchmark::State &state) {
    At88rf020Bench b(&InstallInstantDriver);
    for (auto _ : state) b.panel.Click(ids::at88rf020::kReadCard);
    if (b.sink.Hint() != Msg(MsgId::ReadDone) || b.view.LineCount() != 31)
        state.SkipWithError("the read did not run through");
}
BENCHMARK(BM_At88rf020ReadCard)->Unit(benchmark::kMicrosecond);

// The click and the repaint of the fields and the log pane it causes.
void BM_At88rf020ReadCardPainted(benchmark::State &state) {
    At88rf020Bench b(&InstallInstantDriver);
    for (auto _ : state) {
        b.panel.Click(ids::at88rf020::kReadCard);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_At88rf020ReadCardPainted)->Unit(benchmark::kMicrosecond);

void BM_Trh1064ReadPage0(benchmark::State &state) {
    Trh1064Bench b(&InstallInstantDriver);
    for (auto _ : state) {
        b.panel.Click(ids::trh1064::kRead);
        QApplication::processEvents();
    }
    if (b.sink.Hint() != Msg(MsgId::Ok) || !b.panel.IsChecked(ids::trh1064::kPage2Key))
        state.SkipWithError("the read did not run through");
}
BENCHMARK(BM_Trh1064ReadPage0)->Unit(benchmark::kMicrosecond);

} // namespace
