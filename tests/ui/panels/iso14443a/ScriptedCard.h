// A card behind the scripted driver: a serial number, 256 blocks of 16
// bytes, a purse value, and per-block read faults. It answers the calls the
// Mifare panels make and keeps what they write, so tests can check both the
// calls and what ends up on the card and in the fields.
#pragma once

#include "support/ScriptedDriver.h"

#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace testing_support {

class ScriptedCard {
public:
    struct ReadAnswer {
        int status = 0;
        unsigned char length = 16;
    };

    explicit ScriptedCard(ScriptedDriver &drv) {
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 16; ++i) memory[b][i] = static_cast<unsigned char>(b * 16 + i);
        drv.on<&CReaderDriver::rf_anticoll>([this](int, unsigned char, unsigned char *snr, unsigned char *len) {
            std::memcpy(snr, serial.data(), serial.size());
            *len = serialLength;
            return 0;
        });
        drv.on<&CReaderDriver::rf_ul_select>([this](int, unsigned char *snr, unsigned char *len) {
            if (ulSelectStatus != 0) return ulSelectStatus;
            std::memcpy(snr, ulSerial.data(), ulSerial.size());
            *len = static_cast<unsigned char>(ulSerial.size());
            return 0;
        });
        drv.on<&CReaderDriver::rf_M1_authentication2>(
            [this](int, unsigned char, unsigned char, const unsigned char *key) {
                keys.emplace_back(key, key + 6);
                return authStatus;
            });
        drv.on<&CReaderDriver::rf_M1_read>([this](int, unsigned char block, unsigned char *data, unsigned char *len) {
            const ReadAnswer a = readAnswers.count(block) ? readAnswers[block] : ReadAnswer{};
            if (a.status != 0) return a.status;
            std::memcpy(data, memory[block].data(), 16);
            *len = a.length;
            return 0;
        });
        drv.on<&CReaderDriver::rf_M1_write>([this](int, unsigned char block, const unsigned char *data) {
            if (writeStatus != 0) return writeStatus;
            std::memcpy(memory[block].data(), data, 16);
            written.push_back(block);
            return 0;
        });
        drv.on<&CReaderDriver::rf_ul_write>([this](int, unsigned char page, const unsigned char *data) {
            if (pageWriteStatus != 0) return pageWriteStatus;
            pageWrites.emplace_back(page, std::vector<unsigned char>(data, data + 4));
            return 0;
        });
        drv.on<&CReaderDriver::rf_M1_readval>([this](int, unsigned char, int32_t *v) {
            if (purseStatus != 0) return purseStatus;
            *v = purseValue;
            return 0;
        });
    }

    std::vector<unsigned char> Block(int b) const { return {memory[b].begin(), memory[b].end()}; }

    std::array<unsigned char, 4> serial{0xDE, 0xAD, 0xBE, 0xEF};
    unsigned char serialLength = 4;
    std::vector<unsigned char> ulSerial{0x04, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    std::array<std::array<unsigned char, 16>, 256> memory{};
    std::map<int, ReadAnswer> readAnswers; // by absolute block
    int ulSelectStatus = 0;
    int authStatus = 0;
    int writeStatus = 0;
    int pageWriteStatus = 0;
    int32_t purseValue = 0;
    int purseStatus = 0;
    std::vector<std::vector<unsigned char>> keys; // key of every authentication
    std::vector<int> written;                     // blocks written, in order
    std::vector<std::pair<int, std::vector<unsigned char>>> pageWrites;
};

} // namespace testing_support
