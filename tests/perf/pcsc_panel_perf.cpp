// The time the Mifare 4K panel's Read Sector takes on the real driver
// library, through a PC/SC reader (pcscd and vpcd to a card that
// `vorlix-bench serve` presents) and on the virtual reader: a small sector
// (sector 31: one authentication and 4 reads) and a large one (sector 39:
// one authentication and 16 reads), each call logged into a real log pane.
// Where the PC/SC service cannot be used the PC/SC cases are skipped, saying why.
#include "app/ReaderDriver.h"
#include "support/TestContext.h"
#include "perf/PanelBench.h"
#include "ui/panels/iso14443a/T157_MifareS70Ids.h"
#include "support/ServedBench.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"
#include "ui/shell/Messages.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ids::mifare_s70;

namespace {

// The served bench for the PC/SC reader and a bench of its own for the
// virtual one, each with the demo 4K card alone in the field.
struct Readers {
    Readers() {
        if (qEnvironmentVariableIsEmpty("TOLVANE_BIN_DIR")) qputenv("TOLVANE_BIN_DIR", VORLIX_BIN_DIR);
        const QString bin = qEnvironmentVariable("TOLVANE_BIN_DIR");
        if (!TheDriver().Bind(bin + "/libVorlix.so")) {
            why = "libVorlix.so could not be bound from " + bin.toStdString();
            return;
        }
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORLIX_BENCH", VirtualBench());
        tool.setProcessEnvironment(env);
        tool.start(bin + "/vorlix-bench", {"place", "demo-4k", "field"});
        tool.waitForFinished(10000);
        tool.start(bin + "/vorlix-bench", {"remove", "demo-1k"});
        if (!tool.waitForFinished(10000) || tool.exitCode() != 0) {
            why = "the virtual reader's bench could not be made";
            return;
        }
        served.SetUp();
        pcscWhy = served.WhyNot();
        if (pcscWhy.empty() && !served.Lay("demo-4k", "field")) pcscWhy = "the served 4K card did not show in vpcd's slot";
    }
    ~Readers() {
        if (pcscWhy.empty()) served.TakeOff("demo-4k", "field");
        served.TearDown();
        TheDriver().Release();
    }
    QString VirtualBench() const { return virtualDir.filePath("bench.db"); }

    QTemporaryDir virtualDir;
    testing_support::ServedBench served;
    std::string why, pcscWhy;
};

std::unique_ptr<Readers> g_readers;

void NoDriverToInstall() {}

// Arguments: 1 for the PC/SC reader, 0 for the virtual one; the sector.
void BM_ReadSector(benchmark::State &state) {
    const bool pcsc = state.range(0) == 1;
    const int sector = static_cast<int>(state.range(1));
    const std::string &why = g_readers->why.empty() && pcsc ? g_readers->pcscWhy : g_readers->why;
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    if (pcsc) {
        qputenv("VORLIX_READER", QByteArray::fromStdString(g_readers->served.FieldSlot()));
    } else {
        qunsetenv("VORLIX_READER");
        qputenv("VORLIX_BENCH", QFile::encodeName(g_readers->VirtualBench()));
    }
    if (TheDriver().rf_init_com(0, 115200) != 0) {
        state.SkipWithError("the port did not open");
        return;
    }
    {
        testing_support::PanelBench<CMifareS70Dlg> b(&NoDriverToInstall);
        const SectorWindowIds &window = sector >= 32 ? kLargeWindow : kSmallWindow;
        b.panel.SetDlgItemText(window.key, QStringLiteral("FFFFFFFFFFFF"));
        b.panel.SelectIndex(window.sectorList, b.panel.Combo(window.sectorList)->findData(sector));
        b.panel.Click(kRequest);
        for (auto _ : state) b.panel.Click(window.read);
        if (b.sink.Hint() != Msg(MsgId::ReadDone)) state.SkipWithError(("the read failed: " + b.sink.Hint()).toUtf8());
        state.counters["blocks"] = sector >= 32 ? 16 : 4;
    }
    TheDriver().rf_close_com();
    testing_support::SetPortOpen(false);
}
BENCHMARK(BM_ReadSector)
    ->ArgNames({"pcsc", "sector"})
    ->ArgsProduct({{0, 1}, {31, 39}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_readers = std::make_unique<Readers>();
    benchmark::RunSpecifiedBenchmarks();
    g_readers.reset();
    benchmark::Shutdown();
    return 0;
}
