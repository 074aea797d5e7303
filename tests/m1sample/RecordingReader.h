// A reader for the sample's tests: records every call with its integer
// arguments and the bytes it was given, answers with a status per function
// (0 unless set) and with the serial number and block data set here.
#pragma once

#include "m1sample/M1Reader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace m1sample_test {

class RecordingReader : public m1sample::M1Reader {
public:
    struct Call {
        std::string name;
        std::vector<long long> args;      // integer arguments, in order
        std::vector<unsigned char> bytes; // the serial, key or data passed in
    };

    std::vector<Call> calls;
    std::map<std::string, int> status;
    std::vector<unsigned char> serial{0xA1, 0xB2, 0xC3, 0xD4};
    unsigned char serialLength = 4;
    std::vector<unsigned char> block{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                     0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    unsigned char blockLength = 16;
    // Runs inside a call, before it answers (to look at the form meanwhile).
    std::function<void(const std::string &)> during;

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call &c : calls) out.push_back(c.name);
        return out;
    }

    int rf_init_com(int port, int32_t baud) override {
        return answer({"rf_init_com", {port, baud}, {}});
    }
    int rf_request(int icdev, unsigned char mode, uint16_t *cardType) override {
        *cardType = 0x0004;
        return answer({"rf_request", {icdev, mode}, {}});
    }
    int rf_anticoll(int icdev, unsigned char count, unsigned char *out,
                    unsigned char *len) override {
        std::copy(serial.begin(), serial.end(), out);
        *len = serialLength;
        return answer({"rf_anticoll", {icdev, count}, {}});
    }
    int rf_select(int icdev, const unsigned char *snr, int snrLen, unsigned char *sak) override {
        *sak = 0x08;
        return answer({"rf_select", {icdev, snrLen}, {snr, snr + snrLen}});
    }
    int rf_M1_authentication2(int icdev, unsigned char keyType, unsigned char blockNo,
                              const unsigned char *key6) override {
        return answer({"rf_M1_authentication2", {icdev, keyType, blockNo}, {key6, key6 + 6}});
    }
    int rf_M1_read(int icdev, unsigned char blockNo, unsigned char *data,
                   unsigned char *len) override {
        std::copy(block.begin(), block.end(), data);
        *len = blockLength;
        return answer({"rf_M1_read", {icdev, blockNo}, {}});
    }
    int rf_M1_write(int icdev, unsigned char blockNo, const unsigned char *data16) override {
        return answer({"rf_M1_write", {icdev, blockNo}, {data16, data16 + 16}});
    }
    int rf_halt(int icdev) override { return answer({"rf_halt", {icdev}, {}}); }

private:
    int answer(Call call) {
        calls.push_back(call);
        if (during) during(call.name);
        const auto it = status.find(call.name);
        return it == status.end() ? 0 : it->second;
    }
};

} // namespace m1sample_test
