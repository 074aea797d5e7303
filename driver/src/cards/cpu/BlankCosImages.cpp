#include "driver/src/cards/cpu/BlankCosImages.h"

#include "driver/src/cards/cos/CosImageBuilder.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace vorlix {

using namespace cos;

namespace {

constexpr int kTableEntries = 16;
constexpr uint8_t kDefaultRates = 0x11; // Fi 372, Di 1
constexpr size_t kKeyRecords = 4;

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> historicalBytes(const std::vector<uint8_t> &serial) {
    constexpr uint8_t kPrefix[] = {0x80, 0x31, 0x80, 0x73, 0xF0, 0x21, 0x00, 0x54};
    std::vector<uint8_t> bytes(std::size(kPrefix) + serial.size());
    std::copy(std::begin(kPrefix), std::end(kPrefix), bytes.begin());
    std::copy(serial.begin(), serial.end(), bytes.begin() + std::size(kPrefix));
    return bytes;
}

const std::vector<uint8_t> kTransportKey(8, 0xFF);
const std::vector<uint8_t> kApplicationKey{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                           0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
const std::vector<uint8_t> kApplicationPin{0x12, 0x34, 0x56};

} // namespace

std::vector<uint8_t> blankCpuCardImage(size_t memorySize, uint8_t protocols, const std::vector<uint8_t> &serial) {
    CosImageBuilder image(memorySize, kTableEntries, protocols, kDefaultRates, historicalBytes(serial));
    int mf = image.addMf(bytesOf("1PAY.SYS.DDF01"));
    image.addKeyFile(mf, 0x0000, {{0x00, KeyUse::External, kTransportKey}}, kKeyRecords);
    image.addTransparentEf(mf, 0x0001, 32, kAlways, afterKey(0x00), 1);
    int df = image.addDf(mf, 0x1001, {0xF0, 0x56, 0x43, 0x50, 0x55, 0x01});
    image.addKeyFile(df, 0x0000,
                     {{0x01, KeyUse::External, kApplicationKey},
                      {0x02, KeyUse::Internal, kApplicationKey},
                      {0x01, KeyUse::Pin, kApplicationPin, 3}},
                     kKeyRecords);
    image.addTransparentEf(df, 0x0015, 64, kAlways, afterPin(0x01), 21);
    image.addTransparentEf(df, 0x0016, 32, afterKey(0x01), afterKey(0x01), 22);
    image.addRecordEf(df, 0x0017, 16, 5, kAlways, afterPin(0x01), 23);
    return image.image();
}

std::vector<uint8_t> blankSamImage(size_t memorySize, uint8_t protocols, const std::vector<uint8_t> &serial) {
    CosImageBuilder image(memorySize, kTableEntries, protocols, kDefaultRates, historicalBytes(serial));
    int mf = image.addMf(bytesOf("VIRTUAL.SAM"));
    image.addKeyFile(mf, 0x0000,
                     {{0x00, KeyUse::External, kTransportKey},
                      {0x00, KeyUse::Internal, kTransportKey},
                      {0x01, KeyUse::Internal, kApplicationKey}},
                     kKeyRecords);
    image.addTransparentEf(mf, 0x0001, 16, kAlways, afterKey(0x00), 1, serial);
    return image.image();
}

} // namespace vorlix
