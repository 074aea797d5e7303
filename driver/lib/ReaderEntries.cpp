// The C entry points. Those of the library itself answer here (the version
// and the DES functions); rf_init_com chooses the reader and opens it,
// rf_close_com closes it, and every other entry is handed as it is to the
// reader chosen (driver/lib/TheReader.h), which answers its status code.
#include "driver/lib/TheReader.h"
#include "driver/src/common/DesCipher.h"
#include "vorlix.h"

using vorlix::chooseReader;
using vorlix::code;
using vorlix::currentReader;
using vorlix::DesDirection;
using vorlix::Status;

namespace {

int des(DesDirection direction, unsigned char *out, const unsigned char *data, int len, const unsigned char *key,
        int keylen) {
    if (!out || !data || !key)
        return code(Status::BadArgument);
    return code(vorlix::desEcb(direction, data, len, key, keylen, out) ? Status::Ok : Status::BadArgument);
}

} // namespace

extern "C" {

int VORLIX_API lib_ver(uint32_t *version) { return code(vorlix::libraryVersion(version)); }

int VORLIX_API des_encrypt(unsigned char *out, const unsigned char *data, int len, const unsigned char *key,
                           int keylen) {
    return des(DesDirection::Encrypt, out, data, len, key, keylen);
}

int VORLIX_API des_decrypt(unsigned char *out, const unsigned char *data, int len, const unsigned char *key,
                           int keylen) {
    return des(DesDirection::Decrypt, out, data, len, key, keylen);
}

int VORLIX_API rf_init_com(int port, int32_t baud) { return chooseReader(port, baud).open(port, baud); }

int VORLIX_API rf_close_com(void) { return currentReader().close(); }

int VORLIX_API rf_init_device_number(uint16_t number) { return currentReader().rf_init_device_number(number); }

int VORLIX_API rf_get_device_number(unsigned char *number2) { return currentReader().rf_get_device_number(number2); }

int VORLIX_API rf_get_model(int icdev, unsigned char *text, unsigned char *len) {
    return currentReader().rf_get_model(icdev, text, len);
}

int VORLIX_API rf_beep(int icdev, unsigned char duration) { return currentReader().rf_beep(icdev, duration); }

int VORLIX_API rf_light(int icdev, unsigned char colour) { return currentReader().rf_light(icdev, colour); }

int VORLIX_API rf_antenna_sta(int icdev, unsigned char mode) { return currentReader().rf_antenna_sta(icdev, mode); }

int VORLIX_API rf_init_type(int icdev, unsigned char type) { return currentReader().rf_init_type(icdev, type); }

int VORLIX_API ReadTime(int icdev, unsigned char *time7, unsigned char *len) {
    return currentReader().ReadTime(icdev, time7, len);
}

int VORLIX_API WriteTime(int icdev, const unsigned char *time7) { return currentReader().WriteTime(icdev, time7); }

int VORLIX_API rf_request(int icdev, unsigned char mode, uint16_t *atq) {
    return currentReader().rf_request(icdev, mode, atq);
}

int VORLIX_API rf_anticoll(int icdev, unsigned char bcnt, unsigned char *snr, unsigned char *len) {
    return currentReader().rf_anticoll(icdev, bcnt, snr, len);
}

int VORLIX_API rf_select(int icdev, const unsigned char *snr, int snrlen, unsigned char *sak) {
    return currentReader().rf_select(icdev, snr, snrlen, sak);
}

int VORLIX_API rf_ul_select(int icdev, unsigned char *snr, unsigned char *len) {
    return currentReader().rf_ul_select(icdev, snr, len);
}

int VORLIX_API rf_halt(int icdev) { return currentReader().rf_halt(icdev); }

int VORLIX_API rf_transceive(int icdev, unsigned char crcflag, const unsigned char *data, int len, unsigned char *resp,
                             unsigned char *rlen) {
    return currentReader().rf_transceive(icdev, crcflag, data, len, resp, rlen);
}

int VORLIX_API rf_M1_authentication2(int icdev, unsigned char keytype, unsigned char block, const unsigned char *key6) {
    return currentReader().rf_M1_authentication2(icdev, keytype, block, key6);
}

int VORLIX_API rf_M1_read(int icdev, unsigned char block, unsigned char *data, unsigned char *len) {
    return currentReader().rf_M1_read(icdev, block, data, len);
}

int VORLIX_API rf_M1_write(int icdev, unsigned char block, const unsigned char *data16) {
    return currentReader().rf_M1_write(icdev, block, data16);
}

int VORLIX_API rf_ul_write(int icdev, unsigned char page, const unsigned char *data4) {
    return currentReader().rf_ul_write(icdev, page, data4);
}

int VORLIX_API rf_M1_initval(int icdev, unsigned char block, int32_t value) {
    return currentReader().rf_M1_initval(icdev, block, value);
}

int VORLIX_API rf_M1_readval(int icdev, unsigned char block, int32_t *value) {
    return currentReader().rf_M1_readval(icdev, block, value);
}

int VORLIX_API rf_M1_increment(int icdev, unsigned char block, int32_t value) {
    return currentReader().rf_M1_increment(icdev, block, value);
}

int VORLIX_API rf_M1_decrement(int icdev, unsigned char block, int32_t value) {
    return currentReader().rf_M1_decrement(icdev, block, value);
}

int VORLIX_API rf_atqb(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) {
    return currentReader().rf_atqb(icdev, mode, data, len);
}

int VORLIX_API rf_at020_check(int icdev, const unsigned char *key8) {
    return currentReader().rf_at020_check(icdev, key8);
}

int VORLIX_API rf_at020_read(int icdev, unsigned char page, unsigned char *data, unsigned char *len) {
    return currentReader().rf_at020_read(icdev, page, data, len);
}

int VORLIX_API rf_at020_write(int icdev, unsigned char page, const unsigned char *data8) {
    return currentReader().rf_at020_write(icdev, page, data8);
}

int VORLIX_API rf_at020_lock(int icdev, const unsigned char *lock4) {
    return currentReader().rf_at020_lock(icdev, lock4);
}

int VORLIX_API rf_at020_count(int icdev, const unsigned char *signature6) {
    return currentReader().rf_at020_count(icdev, signature6);
}

int VORLIX_API rf_at020_deselect(int icdev) { return currentReader().rf_at020_deselect(icdev); }

int VORLIX_API rf_thr1064_check(int icdev, const unsigned char *key8) {
    return currentReader().rf_thr1064_check(icdev, key8);
}

int VORLIX_API rf_thr1064_read(int icdev, unsigned char page, unsigned char *data, unsigned char *len) {
    return currentReader().rf_thr1064_read(icdev, page, data, len);
}

int VORLIX_API rf_thr1064_write(int icdev, unsigned char page, const unsigned char *data, int len) {
    return currentReader().rf_thr1064_write(icdev, page, data, len);
}

int VORLIX_API rf_st_select(int icdev, unsigned char *chipid) { return currentReader().rf_st_select(icdev, chipid); }

int VORLIX_API rf_sr176_readblock(int icdev, unsigned char block, unsigned char *data, unsigned char *len) {
    return currentReader().rf_sr176_readblock(icdev, block, data, len);
}

int VORLIX_API rf_sr176_writeblock(int icdev, unsigned char block, const unsigned char *data2) {
    return currentReader().rf_sr176_writeblock(icdev, block, data2);
}

int VORLIX_API rf_sr176_protectblock(int icdev, unsigned char lock) {
    return currentReader().rf_sr176_protectblock(icdev, lock);
}

int VORLIX_API rf_srix4k_readblock(int icdev, unsigned char block, unsigned char *data, unsigned char *len) {
    return currentReader().rf_srix4k_readblock(icdev, block, data, len);
}

int VORLIX_API rf_srix4k_writeblock(int icdev, unsigned char block, const unsigned char *data4) {
    return currentReader().rf_srix4k_writeblock(icdev, block, data4);
}

int VORLIX_API rf_srix4k_getuid(int icdev, unsigned char *uid, unsigned char *len) {
    return currentReader().rf_srix4k_getuid(icdev, uid, len);
}

int VORLIX_API rf_srix4k_writelockreg(int icdev, unsigned char lockreg) {
    return currentReader().rf_srix4k_writelockreg(icdev, lockreg);
}

int VORLIX_API rf_typea_rst(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) {
    return currentReader().rf_typea_rst(icdev, mode, data, len);
}

int VORLIX_API rf_DESFire_rst(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) {
    return currentReader().rf_DESFire_rst(icdev, mode, data, len);
}

int VORLIX_API rf_cos_command(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp,
                              unsigned char *len) {
    return currentReader().rf_cos_command(icdev, cmd, cmdlen, resp, len);
}

int VORLIX_API rf_cl_deselect(int icdev) { return currentReader().rf_cl_deselect(icdev); }

int VORLIX_API ISO15693_Inventorys(int icdev, unsigned char *data, unsigned char *len) {
    return currentReader().ISO15693_Inventorys(icdev, data, len);
}

int VORLIX_API ISO15693_Read(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block,
                             unsigned char count, unsigned char *data, unsigned char *len) {
    return currentReader().ISO15693_Read(icdev, flags, uid8, block, count, data, len);
}

int VORLIX_API ISO15693_Write(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block,
                              const unsigned char *data) {
    return currentReader().ISO15693_Write(icdev, flags, uid8, block, data);
}

int VORLIX_API ISO15693_Lock_Block(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block) {
    return currentReader().ISO15693_Lock_Block(icdev, flags, uid8, block);
}

int VORLIX_API ISO15693_Write_AFI(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char afi) {
    return currentReader().ISO15693_Write_AFI(icdev, flags, uid8, afi);
}

int VORLIX_API ISO15693_Lock_AFI(int icdev, unsigned char flags, const unsigned char *uid8) {
    return currentReader().ISO15693_Lock_AFI(icdev, flags, uid8);
}

int VORLIX_API ISO15693_Write_DSFID(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char dsfid) {
    return currentReader().ISO15693_Write_DSFID(icdev, flags, uid8, dsfid);
}

int VORLIX_API ISO15693_Lock_DSFID(int icdev, unsigned char flags, const unsigned char *uid8) {
    return currentReader().ISO15693_Lock_DSFID(icdev, flags, uid8);
}

int VORLIX_API ISO15693_Get_System_Information(int icdev, unsigned char flags, const unsigned char *uid8,
                                               unsigned char *data, unsigned char *len) {
    return currentReader().ISO15693_Get_System_Information(icdev, flags, uid8, data, len);
}

int VORLIX_API ISO15693_Get_Block_Security(int icdev, unsigned char flags, const unsigned char *uid8,
                                           unsigned char block, unsigned char count, unsigned char *data,
                                           unsigned char *len) {
    return currentReader().ISO15693_Get_Block_Security(icdev, flags, uid8, block, count, data, len);
}

int VORLIX_API Srf55vp_Read(int icdev, const unsigned char *uid8, unsigned char block, unsigned char *data,
                            unsigned char *len) {
    return currentReader().Srf55vp_Read(icdev, uid8, block, data, len);
}

int VORLIX_API Srf55vp_Write_Reread(int icdev, const unsigned char *uid8, unsigned char block,
                                    const unsigned char *data8, unsigned char *readback, unsigned char *len) {
    return currentReader().Srf55vp_Write_Reread(icdev, uid8, block, data8, readback, len);
}

int VORLIX_API rf_Shc1102_Auth(int icdev, const unsigned char *key4) {
    return currentReader().rf_Shc1102_Auth(icdev, key4);
}

int VORLIX_API rf_Shc1102_Read(int icdev, unsigned char page, unsigned char *data, unsigned char *len) {
    return currentReader().rf_Shc1102_Read(icdev, page, data, len);
}

int VORLIX_API rf_Shc1102_Write(int icdev, unsigned char page, const unsigned char *data) {
    return currentReader().rf_Shc1102_Write(icdev, page, data);
}

int VORLIX_API OpenCard(int icdev) { return currentReader().OpenCard(icdev); }

int VORLIX_API smartcard_rst(int icdev, unsigned char *atr, unsigned char *len) {
    return currentReader().smartcard_rst(icdev, atr, len);
}

int VORLIX_API smartcard_cos(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp, unsigned char *len) {
    return currentReader().smartcard_cos(icdev, cmd, cmdlen, resp, len);
}

int VORLIX_API rf_init_sam(int icdev, unsigned char baud) { return currentReader().rf_init_sam(icdev, baud); }

int VORLIX_API rf_sam_rst(int icdev, unsigned char *atr, unsigned char *len) {
    return currentReader().rf_sam_rst(icdev, atr, len);
}

int VORLIX_API rf_sam_cos(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp, unsigned char *len) {
    return currentReader().rf_sam_cos(icdev, cmd, cmdlen, resp, len);
}

int VORLIX_API AT24_read(int icdev, int address, int len, unsigned char *data) {
    return currentReader().AT24_read(icdev, address, len, data);
}

int VORLIX_API AT24_write(int icdev, int address, int len, const unsigned char *data) {
    return currentReader().AT24_write(icdev, address, len, data);
}

int VORLIX_API AT1608_Rst(int icdev, unsigned char *atr) { return currentReader().AT1608_Rst(icdev, atr); }

int VORLIX_API AT1608_Authenticate(int icdev, const unsigned char *q0q1, const unsigned char *q1) {
    return currentReader().AT1608_Authenticate(icdev, q0q1, q1);
}

int VORLIX_API AT1608_VerifyPassword(int icdev, unsigned char index, const unsigned char *password3) {
    return currentReader().AT1608_VerifyPassword(icdev, index, password3);
}

int VORLIX_API AT1608_Read(int icdev, int address, int len, unsigned char zone, unsigned char *data) {
    return currentReader().AT1608_Read(icdev, address, len, zone, data);
}

int VORLIX_API AT1608_Write(int icdev, int address, int len, const unsigned char *data, unsigned char zone) {
    return currentReader().AT1608_Write(icdev, address, len, data, zone);
}

int VORLIX_API AT1608_ReadFuse1(int icdev, unsigned char *fuse) {
    return currentReader().AT1608_ReadFuse1(icdev, fuse);
}

int VORLIX_API AT1608_WriteFuse1(int icdev) { return currentReader().AT1608_WriteFuse1(icdev); }

} // extern "C"
