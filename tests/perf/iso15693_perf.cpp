// The time the ISO 15693 panel's Read of a 64-block Tag_it label spends
// outside the driver: five data reads and three security status reads, each
// logged to a real, shown CProcessView, the memory loaded into the view and
// the status column filled. The driver answers at once.
#include "app/ReaderDriver.h"
#include "perf/PanelBench.h"
#include "ui/panels/iso15693/T146_Iso15693Ids.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "ui/panels/iso15693/CIso15693Dlg.h"
#include "ui/shell/CProcessView.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace ids::iso15693;

// One inventory record: the flags byte, then the 8-byte UID.
constexpr unsigned char kInventoryRecord[9] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x07, 0xE0};

int VORLIX_API FieldSwitch(int, unsigned char) { return 0; }
int VORLIX_API Inventorys(int, unsigned char *data, unsigned char *len) {
    std::copy(std::begin(kInventoryRecord), std::end(kInventoryRecord), data);
    *len = sizeof kInventoryRecord;
    return 0;
}
int VORLIX_API ReadBlocks(int, unsigned char, const unsigned char *, unsigned char first, unsigned char count,
                          unsigned char *data, unsigned char *len) {
    for (int i = 0; i < 4 * count; ++i) data[i] = static_cast<unsigned char>(4 * first + i);
    *len = static_cast<unsigned char>(4 * count);
    return 0;
}
int VORLIX_API BlockSecurity(int, unsigned char, const unsigned char *, unsigned char first, unsigned char count,
                             unsigned char *data, unsigned char *len) {
    for (int i = 0; i < count; ++i) data[i] = static_cast<unsigned char>((first + i) % 5 == 0);
    *len = count;
    return 0;
}

void InstallInstantDriver() {
    CReaderDriver &drv = TheDriver();
    drv.rf_antenna_sta = &FieldSwitch;
    drv.rf_init_type = &FieldSwitch;
    drv.ISO15693_Inventorys = &Inventorys;
    drv.ISO15693_Read = &ReadBlocks;
    drv.ISO15693_Get_Block_Security = &BlockSecurity;
}

struct Bench : testing_support::PanelBench<CIso15693Dlg> {
    Bench() : PanelBench(&InstallInstantDriver, false) {
        panel.Click(kInventory); // the label's UID in the first, addressed slot
        QApplication::processEvents();
    }
};

// The click alone: what the operator waits for before the window answers again.
void BM_ReadTagIt(benchmark::State &state) {
    Bench b;
    for (auto _ : state) b.panel.Click(kRead);
    // Five data reads and three security reads.
    if (b.view.LineCount() != 8) state.SkipWithError("the read did not run through");
}
BENCHMARK(BM_ReadTagIt)->Unit(benchmark::kMicrosecond);

// The click and the repaint of the panel and the log pane it causes.
void BM_ReadTagItPainted(benchmark::State &state) {
    Bench b;
    for (auto _ : state) {
        b.panel.Click(kRead);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReadTagItPainted)->Unit(benchmark::kMicrosecond);

} // namespace
