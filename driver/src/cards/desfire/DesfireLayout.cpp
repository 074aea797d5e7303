#include "driver/src/cards/desfire/DesfireLayout.h"

#include <algorithm>

namespace vorlix {

using namespace desfire;

namespace {

uint32_t little24(const uint8_t *p) { return p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16; }

void putLittle24(uint8_t *p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
}

size_t unitsFor(uint32_t size) { return (size + kUnitSize - 1) / kUnitSize; }

} // namespace

DesfireLayout::DesfireLayout(std::vector<uint8_t> &memory) : m_memory(memory) {}

std::vector<uint8_t> DesfireLayout::blank(const uint8_t batch5[5], uint8_t week, uint8_t year) {
    std::vector<uint8_t> memory(kUnits * kUnitSize, 0x00);
    std::copy(batch5, batch5 + 5, memory.begin());
    memory[5] = week;
    memory[6] = year;
    memory[7] = kFactoryKeySettings;
    return memory;
}

std::optional<Application> DesfireLayout::applicationAt(int entry) const {
    if (entry < 0 || entry >= kMaxApplications) return std::nullopt;
    const uint8_t *e = applicationEntry(entry);
    uint32_t aid = little24(e);
    if (aid == 0) return std::nullopt;
    return Application{entry, aid, e[3], e[4]};
}

std::vector<Application> DesfireLayout::applications() const {
    std::vector<Application> all;
    for (int entry = 0; entry < kMaxApplications; ++entry)
        if (std::optional<Application> a = applicationAt(entry)) all.push_back(*a);
    return all;
}

std::optional<Application> DesfireLayout::application(uint32_t aid) const {
    for (const Application &a : applications())
        if (a.aid == aid) return a;
    return std::nullopt;
}

std::optional<File> DesfireLayout::fileAt(int entry) const {
    const uint8_t *e = fileEntry(entry);
    if (e[0] == 0 || e[0] > kMaxApplications) return std::nullopt;
    File f{entry, e[0] - 1, e[1], e[2], e[3], static_cast<uint16_t>(e[4] | e[5] << 8), little24(e + 6), e[9]};
    // An entry pointing out of the data area is no file.
    if (f.firstUnit < kFirstDataUnit || f.firstUnit + unitsFor(f.size) > kUnits) return std::nullopt;
    return f;
}

std::vector<File> DesfireLayout::allFiles() const {
    std::vector<File> all;
    for (int entry = 0; entry < kMaxFiles; ++entry)
        if (std::optional<File> f = fileAt(entry)) all.push_back(*f);
    return all;
}

std::vector<File> DesfireLayout::files(int application) const {
    std::vector<File> mine;
    for (const File &f : allFiles())
        if (f.application == application) mine.push_back(f);
    return mine;
}

std::optional<File> DesfireLayout::file(int application, uint8_t number) const {
    for (const File &f : files(application))
        if (f.number == number) return f;
    return std::nullopt;
}

uint32_t DesfireLayout::freeMemory() const {
    size_t used = 0;
    for (const File &f : allFiles()) used += unitsFor(f.size);
    return static_cast<uint32_t>((kUnits - kFirstDataUnit - used) * kUnitSize);
}

std::optional<size_t> DesfireLayout::freeUnits(size_t units) const {
    std::vector<bool> taken(kUnits, false);
    for (const File &f : allFiles())
        std::fill_n(taken.begin() + static_cast<std::ptrdiff_t>(f.firstUnit), unitsFor(f.size), true);
    size_t run = 0;
    for (size_t unit = kFirstDataUnit; unit < kUnits; ++unit) {
        run = taken[unit] ? 0 : run + 1;
        if (run == units) return unit + 1 - units;
    }
    return std::nullopt;
}

uint8_t DesfireLayout::addApplication(uint32_t aid, uint8_t keySettings, uint8_t keys) {
    if (aid == 0 || aid > 0xFFFFFF || (keys & 0x0F) == 0 || (keys & 0x0F) > 14) return kParameterError;
    if (application(aid)) return kDuplicateError;
    for (int entry = 0; entry < kMaxApplications; ++entry) {
        uint8_t *e = applicationEntry(entry);
        if (little24(e) != 0) continue;
        std::fill_n(e, kApplicationSize, 0);
        putLittle24(e, aid);
        e[3] = keySettings;
        e[4] = keys;
        return kOk;
    }
    return kCountError; // the directory holds 28 applications
}

uint8_t DesfireLayout::addStandardFile(int application, uint8_t number, uint8_t communication,
                                       uint16_t accessRights, uint32_t size) {
    if (number > 31 || size == 0 || size > 0xFFFFFF) return kParameterError;
    if (file(application, number)) return kDuplicateError;
    std::optional<size_t> first = freeUnits(unitsFor(size));
    if (!first) return kOutOfEeprom;
    for (int entry = 0; entry < kMaxFiles; ++entry) {
        if (fileAt(entry)) continue;
        uint8_t *e = fileEntry(entry);
        std::fill_n(e, kFileEntrySize, 0);
        e[0] = static_cast<uint8_t>(application + 1);
        e[1] = number;
        e[2] = kStandardDataFile;
        e[3] = communication;
        e[4] = static_cast<uint8_t>(accessRights);
        e[5] = static_cast<uint8_t>(accessRights >> 8);
        putLittle24(e + 6, size);
        e[9] = static_cast<uint8_t>(*first);
        // A new file reads as zeros.
        std::fill_n(m_memory.begin() + static_cast<std::ptrdiff_t>(*first * kUnitSize), unitsFor(size) * kUnitSize,
                    0);
        return kOk;
    }
    return kOutOfEeprom; // the file directory is full
}

void DesfireLayout::deleteFile(const File &file) { std::fill_n(fileEntry(file.entry), kFileEntrySize, 0); }

void DesfireLayout::deleteApplication(int application) {
    for (const File &f : files(application)) deleteFile(f);
    std::fill_n(applicationEntry(application), kApplicationSize, 0);
}

} // namespace vorlix
