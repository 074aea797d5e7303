// The registry store on a file of n keys of other programs (two values
// each) around the program's own: reading the file (parse and index), one
// lookup, and writing it whole after a change.
#include "platform/RegistryStore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using platform::RegistryStore;
using platform::RegValue;

const QString kOwnKey = QStringLiteral("Software\\Brennac\\IORFCard");

QByteArray FileOfForeignKeys(int keys) {
    QByteArray out = "; Tolvane registry: HKEY_LOCAL_MACHINE\n";
    for (int i = 0; i < keys; ++i) {
        out += "\n[Software\\Vendor" + QByteArray::number(i % 97) + "\\Product" + QByteArray::number(i) +
               "\\Settings]\n\"Counter\"=dword:" + QByteArray::number(i, 16).rightJustified(8, '0') +
               "\n\"Path\"=\"C:\\\\Program Files\\\\Product" + QByteArray::number(i) + "\"\n";
        if (i == keys / 2) out += "\n[" + kOwnKey.toUtf8() + "]\n\"CurCard\"=dword:00000001\n";
    }
    return out;
}

void ReadTheFile(benchmark::State &state) {
    const QByteArray file = FileOfForeignKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RegistryStore store(QStringLiteral("/nonexistent/registry.ini"));
        benchmark::DoNotOptimize(store.loadData(file));
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(ReadTheFile)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond);

void LookUpAValue(benchmark::State &state) {
    RegistryStore store(QStringLiteral("/nonexistent/registry.ini"));
    store.loadData(FileOfForeignKeys(static_cast<int>(state.range(0))));
    const QString key = QStringLiteral("SOFTWARE\\Brennac\\IORFCard");
    for (auto _ : state) benchmark::DoNotOptimize(store.value(key, QStringLiteral("curcard")));
}
BENCHMARK(LookUpAValue)->Arg(8000)->Arg(100000);

void WriteTheFile(benchmark::State &state) {
    QTemporaryDir dir;
    RegistryStore store(dir.filePath(QStringLiteral("registry.ini")));
    store.loadData(FileOfForeignKeys(static_cast<int>(state.range(0))));
    uint32_t value = 0;
    for (auto _ : state) {
        store.setValue(kOwnKey, QStringLiteral("CurCard"), RegValue::Dword(++value));
        if (!store.save()) state.SkipWithError("the file could not be written");
    }
}
BENCHMARK(WriteTheFile)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
