#include "driver/src/reader/VirtualReaderEntries.h"

namespace vorlix {

VirtualReaderEntries::VirtualReaderEntries(VirtualReader::Locator locate, VirtualReader::HostClock now)
    : m_reader(std::move(locate), std::move(now)) {}

int VirtualReaderEntries::open(int port, int32_t baud) { return code(m_reader.openPort(port, baud)); }

int VirtualReaderEntries::close() { return code(m_reader.closePort()); }

int VirtualReaderEntries::rf_init_device_number(uint16_t number) {
    return entry([&] { return m_reader.setDeviceNumber(number); });
}

int VirtualReaderEntries::rf_get_device_number(unsigned char *number2) {
    return entry([&] { return m_reader.deviceNumber(number2); });
}

int VirtualReaderEntries::rf_get_model(int icdev, unsigned char *text, unsigned char *len) {
    return entry([&] { return m_reader.model(icdev, text, len); });
}

int VirtualReaderEntries::rf_beep(int icdev, unsigned char duration) {
    return entry([&] { return m_reader.beep(icdev, duration); });
}

int VirtualReaderEntries::rf_light(int icdev, unsigned char colour) {
    return entry([&] { return m_reader.setLight(icdev, colour); });
}

int VirtualReaderEntries::rf_antenna_sta(int icdev, unsigned char mode) {
    return entry([&] { return m_reader.setAntenna(icdev, mode); });
}

int VirtualReaderEntries::rf_init_type(int icdev, unsigned char type) {
    return entry([&] { return m_reader.selectProtocol(icdev, type); });
}

int VirtualReaderEntries::ReadTime(int icdev, unsigned char *time7, unsigned char *len) {
    return entry([&] { return m_reader.readClock(icdev, time7, len); });
}

int VirtualReaderEntries::WriteTime(int icdev, const unsigned char *time7) {
    return entry([&] { return m_reader.setClock(icdev, time7); });
}

int VirtualReaderEntries::rf_request(int icdev, unsigned char mode, uint16_t *atq) {
    return entry([&] { return m_typeA.request(icdev, mode, atq); });
}

int VirtualReaderEntries::rf_anticoll(int icdev, unsigned char bcnt, unsigned char *snr, unsigned char *len) {
    return entry([&] { return m_typeA.anticollision(icdev, bcnt, snr, len); });
}

int VirtualReaderEntries::rf_select(int icdev, const unsigned char *snr, int snrlen, unsigned char *sak) {
    return entry([&] { return m_typeA.select(icdev, snr, snrlen, sak); });
}

int VirtualReaderEntries::rf_ul_select(int icdev, unsigned char *snr, unsigned char *len) {
    return entry([&] { return m_typeA.selectUltraLight(icdev, snr, len); });
}

int VirtualReaderEntries::rf_halt(int icdev) {
    return entry([&] { return m_typeA.halt(icdev); });
}

int VirtualReaderEntries::rf_transceive(int icdev, unsigned char crcflag, const unsigned char *data, int len,
                                        unsigned char *resp, unsigned char *rlen) {
    return entry([&] { return m_typeA.transceive(icdev, crcflag, data, len, resp, rlen); });
}

int VirtualReaderEntries::rf_M1_authentication2(int icdev, unsigned char keytype, unsigned char block,
                                                const unsigned char *key6) {
    return entry([&] { return m_typeA.authenticate(icdev, keytype, block, key6); });
}

int VirtualReaderEntries::rf_M1_read(int icdev, unsigned char block, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_typeA.read(icdev, block, data, len); });
}

int VirtualReaderEntries::rf_M1_write(int icdev, unsigned char block, const unsigned char *data16) {
    return entry([&] { return m_typeA.write(icdev, block, data16); });
}

int VirtualReaderEntries::rf_ul_write(int icdev, unsigned char page, const unsigned char *data4) {
    return entry([&] { return m_typeA.writeUltraLight(icdev, page, data4); });
}

int VirtualReaderEntries::rf_M1_initval(int icdev, unsigned char block, int32_t value) {
    return entry([&] { return m_typeA.initValue(icdev, block, value); });
}

int VirtualReaderEntries::rf_M1_readval(int icdev, unsigned char block, int32_t *value) {
    return entry([&] { return m_typeA.readValue(icdev, block, value); });
}

int VirtualReaderEntries::rf_M1_increment(int icdev, unsigned char block, int32_t value) {
    return entry([&] { return m_typeA.changeValue(icdev, ValueOperation::Increment, block, value); });
}

int VirtualReaderEntries::rf_M1_decrement(int icdev, unsigned char block, int32_t value) {
    return entry([&] { return m_typeA.changeValue(icdev, ValueOperation::Decrement, block, value); });
}

int VirtualReaderEntries::rf_atqb(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_typeB.request(icdev, mode, data, len); });
}

int VirtualReaderEntries::rf_at020_check(int icdev, const unsigned char *key8) {
    return entry([&] { return m_at88rf020.check(icdev, key8); });
}

int VirtualReaderEntries::rf_at020_read(int icdev, unsigned char page, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_at88rf020.read(icdev, page, data, len); });
}

int VirtualReaderEntries::rf_at020_write(int icdev, unsigned char page, const unsigned char *data8) {
    return entry([&] { return m_at88rf020.write(icdev, page, data8); });
}

int VirtualReaderEntries::rf_at020_lock(int icdev, const unsigned char *lock4) {
    return entry([&] { return m_at88rf020.lock(icdev, lock4); });
}

int VirtualReaderEntries::rf_at020_count(int icdev, const unsigned char *signature6) {
    return entry([&] { return m_at88rf020.count(icdev, signature6); });
}

int VirtualReaderEntries::rf_at020_deselect(int icdev) {
    return entry([&] { return m_at88rf020.deselect(icdev); });
}

int VirtualReaderEntries::rf_thr1064_check(int icdev, const unsigned char *key8) {
    return entry([&] { return m_trh1064.check(icdev, key8); });
}

int VirtualReaderEntries::rf_thr1064_read(int icdev, unsigned char page, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_trh1064.read(icdev, page, data, len); });
}

int VirtualReaderEntries::rf_thr1064_write(int icdev, unsigned char page, const unsigned char *data, int len) {
    return entry([&] { return m_trh1064.write(icdev, page, data, len); });
}

int VirtualReaderEntries::rf_st_select(int icdev, unsigned char *chipid) {
    return entry([&] { return m_shortRange.select(icdev, chipid); });
}

int VirtualReaderEntries::rf_sr176_readblock(int icdev, unsigned char block, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_shortRange.sr176Read(icdev, block, data, len); });
}

int VirtualReaderEntries::rf_sr176_writeblock(int icdev, unsigned char block, const unsigned char *data2) {
    return entry([&] { return m_shortRange.sr176Write(icdev, block, data2); });
}

int VirtualReaderEntries::rf_sr176_protectblock(int icdev, unsigned char lock) {
    return entry([&] { return m_shortRange.sr176Protect(icdev, lock); });
}

int VirtualReaderEntries::rf_srix4k_readblock(int icdev, unsigned char block, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_shortRange.srix4kRead(icdev, block, data, len); });
}

int VirtualReaderEntries::rf_srix4k_writeblock(int icdev, unsigned char block, const unsigned char *data4) {
    return entry([&] { return m_shortRange.srix4kWrite(icdev, block, data4); });
}

int VirtualReaderEntries::rf_srix4k_getuid(int icdev, unsigned char *uid, unsigned char *len) {
    return entry([&] { return m_shortRange.srix4kUid(icdev, uid, len); });
}

int VirtualReaderEntries::rf_srix4k_writelockreg(int icdev, unsigned char lockreg) {
    return entry([&] { return m_shortRange.srix4kWriteLockRegister(icdev, lockreg); });
}

int VirtualReaderEntries::rf_typea_rst(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_smartCards.typeAReset(icdev, mode, data, len); });
}

// The same activation: the answer starts with the card's 7-byte UID.
int VirtualReaderEntries::rf_DESFire_rst(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_smartCards.typeAReset(icdev, mode, data, len); });
}

int VirtualReaderEntries::rf_cos_command(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp,
                                         unsigned char *len) {
    return entry([&] { return m_smartCards.command(icdev, cmd, cmdlen, resp, len); });
}

int VirtualReaderEntries::rf_cl_deselect(int icdev) {
    return entry([&] { return m_smartCards.deselect(icdev); });
}

int VirtualReaderEntries::ISO15693_Inventorys(int icdev, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_vicinity.inventory(icdev, data, len); });
}

int VirtualReaderEntries::ISO15693_Read(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block,
                                        unsigned char count, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_vicinity.read(icdev, flags, uid8, block, count, data, len); });
}

int VirtualReaderEntries::ISO15693_Write(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block,
                                         const unsigned char *data) {
    return entry([&] { return m_vicinity.write(icdev, flags, uid8, block, data); });
}

int VirtualReaderEntries::ISO15693_Lock_Block(int icdev, unsigned char flags, const unsigned char *uid8,
                                              unsigned char block) {
    return entry([&] { return m_vicinity.lockBlock(icdev, flags, uid8, block); });
}

int VirtualReaderEntries::ISO15693_Write_AFI(int icdev, unsigned char flags, const unsigned char *uid8,
                                             unsigned char afi) {
    return entry([&] { return m_vicinity.writeAfi(icdev, flags, uid8, afi); });
}

int VirtualReaderEntries::ISO15693_Lock_AFI(int icdev, unsigned char flags, const unsigned char *uid8) {
    return entry([&] { return m_vicinity.lockAfi(icdev, flags, uid8); });
}

int VirtualReaderEntries::ISO15693_Write_DSFID(int icdev, unsigned char flags, const unsigned char *uid8,
                                               unsigned char dsfid) {
    return entry([&] { return m_vicinity.writeDsfid(icdev, flags, uid8, dsfid); });
}

int VirtualReaderEntries::ISO15693_Lock_DSFID(int icdev, unsigned char flags, const unsigned char *uid8) {
    return entry([&] { return m_vicinity.lockDsfid(icdev, flags, uid8); });
}

int VirtualReaderEntries::ISO15693_Get_System_Information(int icdev, unsigned char flags, const unsigned char *uid8,
                                                          unsigned char *data, unsigned char *len) {
    return entry([&] { return m_vicinity.systemInformation(icdev, flags, uid8, data, len); });
}

int VirtualReaderEntries::ISO15693_Get_Block_Security(int icdev, unsigned char flags, const unsigned char *uid8,
                                                      unsigned char block, unsigned char count, unsigned char *data,
                                                      unsigned char *len) {
    return entry([&] { return m_vicinity.blockSecurity(icdev, flags, uid8, block, count, data, len); });
}

int VirtualReaderEntries::Srf55vp_Read(int icdev, const unsigned char *uid8, unsigned char block, unsigned char *data,
                                       unsigned char *len) {
    return entry([&] { return m_vicinity.srfRead(icdev, uid8, block, data, len); });
}

int VirtualReaderEntries::Srf55vp_Write_Reread(int icdev, const unsigned char *uid8, unsigned char block,
                                               const unsigned char *data8, unsigned char *readback,
                                               unsigned char *len) {
    return entry([&] { return m_vicinity.srfWriteReread(icdev, uid8, block, data8, readback, len); });
}

int VirtualReaderEntries::rf_Shc1102_Auth(int icdev, const unsigned char *key4) {
    return entry([&] { return m_shc1102.authenticate(icdev, key4); });
}

int VirtualReaderEntries::rf_Shc1102_Read(int icdev, unsigned char page, unsigned char *data, unsigned char *len) {
    return entry([&] { return m_shc1102.read(icdev, page, data, len); });
}

int VirtualReaderEntries::rf_Shc1102_Write(int icdev, unsigned char page, const unsigned char *data) {
    return entry([&] { return m_shc1102.write(icdev, page, data); });
}

int VirtualReaderEntries::OpenCard(int icdev) {
    return entry([&] { return m_slots.powerUp(icdev, Slot::Contact); });
}

int VirtualReaderEntries::smartcard_rst(int icdev, unsigned char *atr, unsigned char *len) {
    return entry([&] { return m_slots.reset(icdev, Slot::Contact, atr, len); });
}

int VirtualReaderEntries::smartcard_cos(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp,
                                        unsigned char *len) {
    return entry([&] { return m_slots.command(icdev, Slot::Contact, cmd, cmdlen, resp, len); });
}

int VirtualReaderEntries::rf_init_sam(int icdev, unsigned char baud) {
    return entry([&] { return m_slots.setSamBaud(icdev, baud); });
}

int VirtualReaderEntries::rf_sam_rst(int icdev, unsigned char *atr, unsigned char *len) {
    return entry([&] { return m_slots.reset(icdev, Slot::Sam, atr, len); });
}

int VirtualReaderEntries::rf_sam_cos(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp,
                                     unsigned char *len) {
    return entry([&] { return m_slots.command(icdev, Slot::Sam, cmd, cmdlen, resp, len); });
}

int VirtualReaderEntries::AT24_read(int icdev, int address, int len, unsigned char *data) {
    return entry([&] { return m_at24.read(icdev, address, len, data); });
}

int VirtualReaderEntries::AT24_write(int icdev, int address, int len, const unsigned char *data) {
    return entry([&] { return m_at24.write(icdev, address, len, data); });
}

int VirtualReaderEntries::AT1608_Rst(int icdev, unsigned char *atr) {
    return entry([&] { return m_at1608.reset(icdev, atr); });
}

int VirtualReaderEntries::AT1608_Authenticate(int icdev, const unsigned char *q0q1, const unsigned char *q1) {
    return entry([&] { return m_at1608.authenticate(icdev, q0q1, q1); });
}

int VirtualReaderEntries::AT1608_VerifyPassword(int icdev, unsigned char index, const unsigned char *password3) {
    return entry([&] { return m_at1608.verifyPassword(icdev, index, password3); });
}

int VirtualReaderEntries::AT1608_Read(int icdev, int address, int len, unsigned char zone, unsigned char *data) {
    return entry([&] { return m_at1608.read(icdev, address, len, zone, data); });
}

int VirtualReaderEntries::AT1608_Write(int icdev, int address, int len, const unsigned char *data, unsigned char zone) {
    return entry([&] { return m_at1608.write(icdev, address, len, data, zone); });
}

int VirtualReaderEntries::AT1608_ReadFuse1(int icdev, unsigned char *fuse) {
    return entry([&] { return m_at1608.readFuse(icdev, fuse); });
}

int VirtualReaderEntries::AT1608_WriteFuse1(int icdev) {
    return entry([&] { return m_at1608.blowFuse(icdev); });
}

} // namespace vorlix
