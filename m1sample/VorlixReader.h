// The real reader: the driver library's functions, linked by name.
#pragma once

#include "m1sample/M1Reader.h"

namespace m1sample {

class VorlixReader : public M1Reader {
public:
    int rf_init_com(int port, int32_t baud) override;
    int rf_request(int icdev, unsigned char mode, uint16_t *cardType) override;
    int rf_anticoll(int icdev, unsigned char count, unsigned char *serial,
                    unsigned char *len) override;
    int rf_select(int icdev, const unsigned char *serial, int serialLen,
                  unsigned char *sak) override;
    int rf_M1_authentication2(int icdev, unsigned char keyType, unsigned char block,
                              const unsigned char *key6) override;
    int rf_M1_read(int icdev, unsigned char block, unsigned char *data,
                   unsigned char *len) override;
    int rf_M1_write(int icdev, unsigned char block, const unsigned char *data16) override;
    int rf_halt(int icdev) override;
};

} // namespace m1sample
