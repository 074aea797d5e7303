// The time the 4K panel's Read Sector of a large sector (sector 32..39: one
// authentication and 16 reads, each logged) spends outside the driver and
// outside its fixed waits. The driver is a handful of plain functions that
// answer at once; the host's sleeps cost nothing; the log goes to a real,
// shown CProcessView through a shell sink.
#include "app/ReaderDriver.h"
#include "support/TestContext.h"
#include "ui/panels/iso14443a/T157_MifareS70Ids.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"
#include "perf/PanelBench.h"
#include "ui/shell/CProcessView.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <cstring>

using namespace ids::mifare_s70;

namespace {

// Answers at once: the cost of these is what "inside the driver" means here.
int VORLIX_API Answer(int, unsigned char, unsigned char, const unsigned char *) { return 0; }
int VORLIX_API ReadBlock(int, unsigned char block, unsigned char *data, unsigned char *len) {
    std::memset(data, block, 16);
    *len = 16;
    return 0;
}
int VORLIX_API FieldSwitch(int, unsigned char) { return 0; }
int VORLIX_API Request(int, unsigned char, uint16_t *atq) {
    *atq = 0x0002;
    return 0;
}
int VORLIX_API Anticoll(int, unsigned char, unsigned char *snr, unsigned char *len) {
    std::memcpy(snr, "\x7D\x10\xE4\x62", 4);
    *len = 4;
    return 0;
}
int VORLIX_API Select(int, const unsigned char *, int, unsigned char *sak) {
    *sak = 0x18;
    return 0;
}

void InstallInstantDriver() {
    CReaderDriver &drv = TheDriver();
    drv.rf_antenna_sta = &FieldSwitch;
    drv.rf_init_type = &FieldSwitch;
    drv.rf_request = &Request;
    drv.rf_anticoll = &Anticoll;
    drv.rf_select = &Select;
    drv.rf_M1_authentication2 = &Answer;
    drv.rf_M1_read = &ReadBlock;
}

struct Bench : testing_support::PanelBench<CMifareS70Dlg> {
    explicit Bench(int sector) : PanelBench(&InstallInstantDriver) {
        panel.SetDlgItemText(kLargeWindow.key, QStringLiteral("FFFFFFFFFFFF"));
        panel.SelectIndex(kLargeWindow.sectorList, panel.Combo(kLargeWindow.sectorList)->findData(sector));
        panel.Click(kRequest); // the card is selected: Read Sector goes straight to the card
        QApplication::processEvents();
    }
};

// The click alone: what the operator waits for before the window answers again.
void BM_ReadLargeSector(benchmark::State &state) {
    Bench b(static_cast<int>(state.range(0)));
    for (auto _ : state) b.panel.Click(kLargeWindow.read);
    if (!b.panel.IsCardSelected() || b.view.LineCount() != 17) state.SkipWithError("the read did not run through");
}
BENCHMARK(BM_ReadLargeSector)->Arg(32)->Arg(39)->Unit(benchmark::kMicrosecond);

// The click and the repaint of the panel's fields and the log pane it causes.
void BM_ReadLargeSectorPainted(benchmark::State &state) {
    Bench b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.panel.Click(kLargeWindow.read);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReadLargeSectorPainted)->Arg(39)->Unit(benchmark::kMicrosecond);

// For attribution: the same click with the log lines dropped instead of drawn.
class DroppingSink : public IShellSink {
public:
    void SetHintText(const QString &) override {}
    void ClearLog() override {}
    void AddLogLine(const QString &, int) override {}
    void SetPortText(int) override {}
    void SetBaudText(int) override {}
    void SetReaderText(const QString &) override {}
};

void BM_ReadLargeSectorLogDropped(benchmark::State &state) {
    Bench b(39);
    DroppingSink dropping;
    testing_support::TestContext().SetSink(&dropping);
    for (auto _ : state) b.panel.Click(kLargeWindow.read);
    testing_support::TestContext().SetSink(&b.sink);
}
BENCHMARK(BM_ReadLargeSectorLogDropped)->Unit(benchmark::kMicrosecond);

// For scale: a small sector, one authentication and 4 reads.
void BM_ReadSmallSector(benchmark::State &state) {
    Bench b(32);
    b.panel.SetDlgItemText(kSmallWindow.key, QStringLiteral("FFFFFFFFFFFF"));
    for (auto _ : state) b.panel.Click(kSmallWindow.read);
}
BENCHMARK(BM_ReadSmallSector)->Unit(benchmark::kMicrosecond);

} // namespace
