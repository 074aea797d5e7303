#include "m1sample/VorlixReader.h"

#include "driver/include/vorlix.h"

namespace m1sample {

int VorlixReader::rf_init_com(int port, int32_t baud) { return ::rf_init_com(port, baud); }

int VorlixReader::rf_request(int icdev, unsigned char mode, uint16_t *cardType) {
    return ::rf_request(icdev, mode, cardType);
}

int VorlixReader::rf_anticoll(int icdev, unsigned char count, unsigned char *serial,
                              unsigned char *len) {
    return ::rf_anticoll(icdev, count, serial, len);
}

int VorlixReader::rf_select(int icdev, const unsigned char *serial, int serialLen,
                            unsigned char *sak) {
    return ::rf_select(icdev, serial, serialLen, sak);
}

int VorlixReader::rf_M1_authentication2(int icdev, unsigned char keyType, unsigned char block,
                                        const unsigned char *key6) {
    return ::rf_M1_authentication2(icdev, keyType, block, key6);
}

int VorlixReader::rf_M1_read(int icdev, unsigned char block, unsigned char *data,
                             unsigned char *len) {
    return ::rf_M1_read(icdev, block, data, len);
}

int VorlixReader::rf_M1_write(int icdev, unsigned char block, const unsigned char *data16) {
    return ::rf_M1_write(icdev, block, data16);
}

int VorlixReader::rf_halt(int icdev) { return ::rf_halt(icdev); }

} // namespace m1sample
