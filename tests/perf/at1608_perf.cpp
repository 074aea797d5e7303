// The time the AT88SC1608 panel spends outside the driver: Read of the
// configuration zone (the secure code presented, 16 block reads each logged,
// the view loaded) and Authenticate (Ci read, the challenge computed with
// the card cipher, the answer sent). The driver is a handful of plain
// functions that answer at once; the log goes to a real, shown CProcessView.
#include "app/ReaderDriver.h"
#include "support/TestContext.h"
#include "perf/PanelBench.h"
#include "ui/panels/contact/T151_At1608Ids.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "ui/panels/contact/CAt1608Dlg.h"
#include "ui/shell/CProcessView.h"
#include "ui/shell/Messages.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>

using namespace ids::at1608;

namespace {

int VORLIX_API Verify(int, unsigned char, const unsigned char *) { return 0; }
int VORLIX_API Read(int, int address, int length, unsigned char, unsigned char *data) {
    std::memset(data, address & 0xFF, static_cast<size_t>(length));
    return 0;
}
int VORLIX_API Authenticate(int, const unsigned char *, const unsigned char *) { return 0; }

void InstallInstantDriver() {
    CReaderDriver &drv = TheDriver();
    drv.AT1608_VerifyPassword = &Verify;
    drv.AT1608_Read = &Read;
    drv.AT1608_Authenticate = &Authenticate;
}

struct Bench : testing_support::PanelBench<CAt1608Dlg> {
    Bench() : PanelBench(&InstallInstantDriver) {
        panel.SetDlgItemText(kSecureCode, QStringLiteral("FFFFFF"));
        panel.SetDlgItemText(kGc, QStringLiteral("4F794A463FF81D81"));
        panel.SetDlgItemText(kQ0, QStringLiteral("1234567812345678"));
        QApplication::processEvents();
    }
    bool ranThrough(int lines) const { return sink.Hint() == Msg(MsgId::Ok) && view.LineCount() == lines; }
};

// The click alone: what the operator waits for before the window answers again.
void BM_ReadConfigurationZone(benchmark::State &state) {
    Bench b;
    for (auto _ : state) b.panel.Click(kReadConfig);
    if (!b.ranThrough(17)) state.SkipWithError("the read did not run through");
}
BENCHMARK(BM_ReadConfigurationZone)->Unit(benchmark::kMicrosecond);

// The click and the repaint of the view and the log pane it causes.
void BM_ReadConfigurationZonePainted(benchmark::State &state) {
    Bench b;
    for (auto _ : state) {
        b.panel.Click(kReadConfig);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReadConfigurationZonePainted)->Unit(benchmark::kMicrosecond);

void BM_Authenticate(benchmark::State &state) {
    Bench b;
    for (auto _ : state) b.panel.Click(kAuthenticate);
    if (!b.ranThrough(2)) state.SkipWithError("the authentication did not run through");
}
BENCHMARK(BM_Authenticate)->Unit(benchmark::kMicrosecond);

// Read and authentication together, as the brief operation the operator sees.
void BM_ReadConfigurationAndAuthenticate(benchmark::State &state) {
    Bench b;
    for (auto _ : state) {
        b.panel.Click(kReadConfig);
        b.panel.Click(kAuthenticate);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReadConfigurationAndAuthenticate)->Unit(benchmark::kMicrosecond);

} // namespace
