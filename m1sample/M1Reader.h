// The eight reader calls the sample makes, behind one interface so that the
// form can be driven against a recording reader as well as the real driver.
// Arguments mirror the driver's C functions one for one.
#pragma once

#include <cstdint>

namespace m1sample {

class M1Reader {
public:
    virtual ~M1Reader() = default;

    virtual int rf_init_com(int port, int32_t baud) = 0;
    virtual int rf_request(int icdev, unsigned char mode, uint16_t *cardType) = 0;
    virtual int rf_anticoll(int icdev, unsigned char count, unsigned char *serial,
                            unsigned char *len) = 0;
    virtual int rf_select(int icdev, const unsigned char *serial, int serialLen,
                          unsigned char *sak) = 0;
    virtual int rf_M1_authentication2(int icdev, unsigned char keyType, unsigned char block,
                                      const unsigned char *key6) = 0;
    virtual int rf_M1_read(int icdev, unsigned char block, unsigned char *data,
                           unsigned char *len) = 0;
    virtual int rf_M1_write(int icdev, unsigned char block, const unsigned char *data16) = 0;
    virtual int rf_halt(int icdev) = 0;
};

} // namespace m1sample
