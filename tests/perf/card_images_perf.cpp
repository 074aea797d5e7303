// A Mifare Classic 4K image loaded from and saved to each format; the image
// has every byte known, its keys in the trailers.
#include "cardfiles/ImageFormats.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace cardfiles;

CardImage fourK() {
    std::mt19937 random(4096);
    std::vector<uint8_t> bytes(4096);
    for (uint8_t &b : bytes) b = static_cast<uint8_t>(random());
    CardImage image = CardImage::whole(CardKind::Classic, bytes);
    image.uid.assign(bytes.begin(), bytes.begin() + 4);
    image.atqa = 0x0002;
    image.sak = 0x18;
    return image;
}

const char *nameOf(ImageFormat format) {
    switch (format) {
    case ImageFormat::Raw: return "a.bin";
    case ImageFormat::Eml: return "a.eml";
    case ImageFormat::Mct: return "a.mct";
    case ImageFormat::Json: break;
    }
    return "a.json";
}

void BM_Save4K(benchmark::State &state) {
    ImageFormat format = static_cast<ImageFormat>(state.range(0));
    CardImage image = fourK();
    for (auto _ : state) benchmark::DoNotOptimize(saveImage(image, format));
    state.SetLabel(nameOf(format));
}

void BM_Load4K(benchmark::State &state) {
    ImageFormat format = static_cast<ImageFormat>(state.range(0));
    std::string file = saveImage(fourK(), format);
    for (auto _ : state) {
        LoadedImage loaded = loadImage(file, nameOf(format), CardKind::Classic);
        if (!loaded.image) state.SkipWithError("the image did not load");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetLabel(nameOf(format));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

BENCHMARK(BM_Save4K)->DenseRange(0, 3);
BENCHMARK(BM_Load4K)->DenseRange(0, 3);

} // namespace

BENCHMARK_MAIN();
