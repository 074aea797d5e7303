// Generates the background pictures: 32 quiet paper and fabric textures,
// 128 x 128 pixels, light enough that the panels stay readable, and each
// seamless so that it tiles without visible edges. The same seed always
// gives the same pictures.
//
//   paper-gen <output folder>
// writes p201.png .. p232.png and SL_Paper.qrc (bitmaps/201 .. bitmaps/232).

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 128;
constexpr int kCount = 32;
constexpr int kFirstId = 201;
constexpr double kPi = 3.14159265358979323846;

// A grey-level offset per pixel, added to the picture's tint.
using Field = std::vector<double>;

double &At(Field &f, int x, int y) {
    return f[static_cast<size_t>(((y % kSize + kSize) % kSize) * kSize + (x % kSize + kSize) % kSize)];
}

// Smooth noise on a lattice of cells x cells that wraps at the picture's edges.
Field ValueNoise(std::mt19937 &rng, int cells) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> lattice(static_cast<size_t>(cells * cells));
    for (double &v : lattice) v = u(rng);
    auto node = [&](int i, int j) { return lattice[static_cast<size_t>((j % cells) * cells + i % cells)]; };
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    Field f(kSize * kSize);
    const double step = double(kSize) / cells;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int i = int(x / step), j = int(y / step);
            const double tx = smooth(x / step - i), ty = smooth(y / step - j);
            const double top = node(i, j) + (node(i + 1, j) - node(i, j)) * tx;
            const double bottom = node(i, j + 1) + (node(i + 1, j + 1) - node(i, j + 1)) * tx;
            At(f, x, y) = top + (bottom - top) * ty;
        }
    return f;
}

// Octaves of value noise, the finer ones weaker.
Field Clouds(std::mt19937 &rng, int firstCells, int octaves) {
    Field f(kSize * kSize, 0.0);
    double weight = 1.0;
    for (int o = 0, cells = firstCells; o < octaves && cells <= kSize; ++o, cells *= 2, weight *= 0.5) {
        Field octave = ValueNoise(rng, cells);
        for (size_t i = 0; i < f.size(); ++i) f[i] += octave[i] * weight;
    }
    return f;
}

void AddGrain(Field &f, std::mt19937 &rng, double amount) {
    std::normal_distribution<double> n(0.0, amount);
    for (double &v : f) v += n(rng);
}

void AddScaled(Field &f, const Field &g, double amount) {
    for (size_t i = 0; i < f.size(); ++i) f[i] += g[i] * amount;
}

// Short, slightly curved fibres lying in every direction, wrapping at the edges.
void AddFibres(Field &f, std::mt19937 &rng, int count, double strength) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int k = 0; k < count; ++k) {
        double x = u(rng) * kSize, y = u(rng) * kSize;
        double angle = u(rng) * 2 * kPi;
        const double bend = (u(rng) - 0.5) * 0.15;
        const int length = 6 + int(u(rng) * 18);
        const double shade = (u(rng) < 0.7 ? -1.0 : 1.0) * strength * (0.5 + u(rng));
        for (int s = 0; s < length; ++s) {
            At(f, int(std::floor(x)), int(std::floor(y))) += shade;
            x += std::cos(angle);
            y += std::sin(angle);
            angle += bend;
        }
    }
}

// Warp and weft threads: each thread a little lighter or darker than its
// neighbours, shaded where it rises over the crossing thread.
void AddWeave(Field &f, std::mt19937 &rng, int pitch, double strength) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const int threads = kSize / pitch;
    std::vector<double> warp(static_cast<size_t>(threads)), weft(static_cast<size_t>(threads));
    for (double &v : warp) v = u(rng);
    for (double &v : weft) v = u(rng);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int i = x / pitch, j = y / pitch;
            const bool warpOnTop = (i + j) % 2 == 0;
            const double along = warpOnTop ? double(y % pitch) / pitch : double(x % pitch) / pitch;
            const double across = warpOnTop ? double(x % pitch) / pitch : double(y % pitch) / pitch;
            const double roundness = std::sin(across * kPi) * 0.6 + std::sin(along * kPi) * 0.4;
            const double thread = warpOnTop ? warp[static_cast<size_t>(i)] : weft[static_cast<size_t>(j)];
            At(f, x, y) += strength * (roundness - 0.6 + thread * 0.35);
        }
}

// Laid paper: fine horizontal laid lines and the wider chain lines across them.
void AddLaidLines(Field &f, int laidPitch, int chainPitch, double strength) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            double v = (y % laidPitch == 0) ? -strength : 0.0;
            if (x % chainPitch == 0) v -= strength * 0.8;
            At(f, x, y) += v;
        }
}

// Crinkles: noise stretched along one direction.
void AddCrepe(Field &f, std::mt19937 &rng, double strength) {
    Field coarse = ValueNoise(rng, 64);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) At(f, x, y) += strength * At(coarse, x / 4, y);
}

void AddSpeckles(Field &f, std::mt19937 &rng, int count, double strength) {
    std::uniform_int_distribution<int> pos(0, kSize - 1);
    std::uniform_real_distribution<double> u(0.4, 1.0);
    for (int k = 0; k < count; ++k) At(f, pos(rng), pos(rng)) -= strength * u(rng);
}

struct Tint {
    int r, g, b;
};

// Light tints: off-white, cream, pale grey, blue, green, rose, sand, lavender.
constexpr std::array<Tint, 8> kTints = {{
    {246, 244, 238}, {248, 242, 224}, {236, 238, 240}, {232, 240, 248},
    {236, 244, 232}, {248, 236, 234}, {242, 234, 220}, {240, 236, 246},
}};

Field Texture(int kind, std::mt19937 &rng) {
    Field f(kSize * kSize, 0.0);
    switch (kind) {
    case 0: // plain paper
        AddScaled(f, Clouds(rng, 4, 4), 4.0);
        AddGrain(f, rng, 2.0);
        break;
    case 1: // fibrous paper
        AddScaled(f, Clouds(rng, 8, 3), 3.0);
        AddFibres(f, rng, 220, 3.0);
        AddGrain(f, rng, 1.5);
        break;
    case 2: // linen
        AddWeave(f, rng, 4, 7.0);
        AddGrain(f, rng, 1.5);
        break;
    case 3: // canvas
        AddWeave(f, rng, 8, 8.0);
        AddScaled(f, Clouds(rng, 4, 3), 3.0);
        AddGrain(f, rng, 1.5);
        break;
    case 4: // parchment
        AddScaled(f, Clouds(rng, 2, 5), 7.0);
        AddGrain(f, rng, 1.0);
        break;
    case 5: // laid paper
        AddLaidLines(f, 4, 32, 3.0);
        AddScaled(f, Clouds(rng, 4, 3), 3.0);
        AddGrain(f, rng, 1.5);
        break;
    case 6: // crepe
        AddCrepe(f, rng, 6.0);
        AddGrain(f, rng, 1.5);
        break;
    default: // felt with specks
        AddScaled(f, Clouds(rng, 16, 3), 4.0);
        AddSpeckles(f, rng, 120, 14.0);
        AddGrain(f, rng, 2.5);
        break;
    }
    return f;
}

int Channel(int base, double offset) { return std::clamp(int(std::lround(base + offset)), 0, 255); }

QImage Render(const Field &f, const Tint &tint) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double v = f[static_cast<size_t>(y * kSize + x)];
            image.setPixel(x, y, qRgb(Channel(tint.r, v), Channel(tint.g, v), Channel(tint.b, v)));
        }
    return image;
}

bool WriteQrc(const QString &dir) {
    QFile qrc(dir + QStringLiteral("/SL_Paper.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&qrc);
    out << "<RCC>\n  <qresource prefix=\"/bitmaps\">\n";
    for (int i = 0; i < kCount; ++i)
        out << "    <file alias=\"" << kFirstId + i << "\">p" << kFirstId + i << ".png</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    for (int i = 0; i < kCount; ++i) {
        std::mt19937 rng(0x5eed0000u + static_cast<unsigned>(i));
        // Eight kinds of texture, each in four of the tints.
        const int kind = i % 8;
        const Tint &tint = kTints[static_cast<size_t>((i / 8 * 3 + kind) % kTints.size())];
        const QString file = QStringLiteral("%1/p%2.png").arg(dir).arg(kFirstId + i);
        if (!Render(Texture(kind, rng), tint).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    if (!WriteQrc(dir)) {
        std::fprintf(stderr, "cannot write the resource list in %s\n", qPrintable(dir));
        return 1;
    }
    return 0;
}
