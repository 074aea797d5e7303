// Opens port 0 at 14400 bit/s, finds the card in the field, authenticates
// sector 1 with the transport key A, and then either writes block 4
// ("write": the block must be blank before) or checks that block 4 holds
// what a write run put there ("check").
#include "vorlix.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const unsigned char kTransportKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const unsigned char kPattern[16] = {'w', 'r', 'i', 't', 't', 'e', 'n', ' ', 'b', 'y', ' ', 'r', 'u', 'n', ' ', '1'};
constexpr unsigned char kBlock = 4;

bool ok(const char *call, int status) {
    if (status != 0) std::fprintf(stderr, "%s failed: status %d\n", call, status);
    return status == 0;
}

bool readBlock(unsigned char data[16]) {
    unsigned char buffer[256] = {};
    unsigned char length = 0;
    if (!ok("rf_M1_read", rf_M1_read(0, kBlock, buffer, &length))) return false;
    if (length != 16) return ok("rf_M1_read length", length);
    std::memcpy(data, buffer, 16);
    return true;
}

bool openAndAuthenticate() {
    uint16_t atqa = 0;
    unsigned char serial[256] = {}, length = 0, sak = 0;
    return ok("rf_init_com", rf_init_com(0, 14400)) && ok("rf_request", rf_request(0, 0x52, &atqa)) &&
           ok("rf_anticoll", rf_anticoll(0, 4, serial, &length)) && length == 4 &&
           ok("rf_select", rf_select(0, serial, 4, &sak)) &&
           ok("rf_M1_authentication2", rf_M1_authentication2(0, 0x60, kBlock, kTransportKey));
}

int write() {
    unsigned char before[16], after[16];
    const unsigned char blank[16] = {};
    if (!readBlock(before)) return 1;
    if (std::memcmp(before, blank, 16) != 0) {
        std::fprintf(stderr, "block %d of the demo card is not blank\n", kBlock);
        return 1;
    }
    if (!ok("rf_M1_write", rf_M1_write(0, kBlock, kPattern)) || !readBlock(after)) return 1;
    return std::memcmp(after, kPattern, 16) == 0 ? 0 : 1;
}

int check() {
    unsigned char data[16];
    if (!readBlock(data)) return 1;
    if (std::memcmp(data, kPattern, 16) == 0) return 0;
    std::fprintf(stderr, "block %d does not hold what the first run wrote\n", kBlock);
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "write" && mode != "check") {
        std::fprintf(stderr, "usage: driver_first_block write|check\n");
        return 2;
    }
    if (!openAndAuthenticate()) return 1;
    return mode == "write" ? write() : check();
}
