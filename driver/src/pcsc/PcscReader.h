// The reader of the driver's C interface on a PC/SC reader (pcscd through
// libpcsclite), beside the virtual one: each entry point becomes the PC/SC
// calls and reader commands that do the same thing (see CONTRIBUTING.md
// for the whole table).
//
// Three PC/SC readers may stand behind it, each a reader name of its own
// (or the start of one): the contactless field, the contact slot (the
// field's reader unless named) and the SAM slot (none unless named).
// Contactless memory cards go through the PC/SC storage-card commands;
// ISO 14443-4 cards and the cards in the slots get their APDUs transmitted.
// What PC/SC cannot carry answers Status::NotSupported, and its entry's
// name goes to stderr once. Every PC/SC failure has a status of its own;
// a wait for a card ends after cardWait.
//
// A status word of failure that has no status of its own is
// Status::ReaderStatusWord; lastStatusWord() gives it. Keys never leave
// the reader's commands: nothing logs them.
#pragma once

#include "driver/src/common/Status.h"
#include "driver/src/reader/Reader.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

class PcscReader final : public Reader {
public:
    struct Names {
        std::string field;   // the contactless reader
        std::string contact; // empty: the field's reader
        std::string sam;     // empty: no SAM slot
    };
    // VORLIX_READER names the field's reader (and the contact slot's, unless
    // VORLIX_CONTACT_READER does); VORLIX_SAM_READER the SAM slot's.
    // Nothing when VORLIX_READER is unset or empty.
    static std::optional<Names> fromEnvironment();

    explicit PcscReader(Names names, std::chrono::milliseconds cardWait = std::chrono::milliseconds(3000));
    ~PcscReader() override;
    PcscReader(const PcscReader &) = delete;
    PcscReader &operator=(const PcscReader &) = delete;

    // The port and the rate mean nothing to a PC/SC reader: opening reaches
    // the service and finds the named readers.
    int open(int port, int32_t baud) override;
    int close() override;

    int rf_init_device_number(uint16_t number) override;
    int rf_get_device_number(unsigned char *number2) override;
    int rf_get_model(int icdev, unsigned char *text, unsigned char *len) override;
    int rf_beep(int icdev, unsigned char duration) override;
    int rf_init_sam(int icdev, unsigned char baud) override;
    int rf_sam_rst(int icdev, unsigned char *atr, unsigned char *len) override;
    int rf_sam_cos(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp, unsigned char *len) override;
    int rf_init_type(int icdev, unsigned char type) override;
    int rf_antenna_sta(int icdev, unsigned char mode) override;
    int rf_request(int icdev, unsigned char mode, uint16_t *atq) override;
    int rf_anticoll(int icdev, unsigned char bcnt, unsigned char *snr, unsigned char *len) override;
    int rf_select(int icdev, const unsigned char *snr, int snrlen, unsigned char *sak) override;
    int rf_halt(int icdev) override;
    int rf_M1_authentication2(int icdev, unsigned char keytype, unsigned char block, const unsigned char *key6) override;
    int rf_M1_read(int icdev, unsigned char block, unsigned char *data, unsigned char *len) override;
    int rf_M1_write(int icdev, unsigned char block, const unsigned char *data16) override;
    int rf_M1_initval(int icdev, unsigned char block, int32_t value) override;
    int rf_M1_readval(int icdev, unsigned char block, int32_t *value) override;
    int rf_M1_decrement(int icdev, unsigned char block, int32_t value) override;
    int rf_M1_increment(int icdev, unsigned char block, int32_t value) override;
    int rf_typea_rst(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) override;
    int rf_cos_command(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp, unsigned char *len) override;
    int rf_atqb(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) override;
    int rf_at020_check(int icdev, const unsigned char *key8) override;
    int rf_at020_read(int icdev, unsigned char page, unsigned char *data, unsigned char *len) override;
    int rf_at020_write(int icdev, unsigned char page, const unsigned char *data8) override;
    int rf_at020_lock(int icdev, const unsigned char *lock4) override;
    int rf_at020_count(int icdev, const unsigned char *signature6) override;
    int rf_at020_deselect(int icdev) override;
    int rf_light(int icdev, unsigned char colour) override;
    int rf_cl_deselect(int icdev) override;
    int rf_st_select(int icdev, unsigned char *chipid) override;
    int rf_sr176_readblock(int icdev, unsigned char block, unsigned char *data, unsigned char *len) override;
    int rf_sr176_writeblock(int icdev, unsigned char block, const unsigned char *data2) override;
    int rf_sr176_protectblock(int icdev, unsigned char lock) override;
    int rf_srix4k_readblock(int icdev, unsigned char block, unsigned char *data, unsigned char *len) override;
    int rf_srix4k_writeblock(int icdev, unsigned char block, const unsigned char *data4) override;
    int rf_srix4k_getuid(int icdev, unsigned char *uid, unsigned char *len) override;
    int rf_ul_select(int icdev, unsigned char *snr, unsigned char *len) override;
    int rf_ul_write(int icdev, unsigned char page, const unsigned char *data4) override;
    int rf_srix4k_writelockreg(int icdev, unsigned char lockreg) override;
    int ISO15693_Read(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block,
                      unsigned char count, unsigned char *data, unsigned char *len) override;
    int ISO15693_Write(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block,
                       const unsigned char *data) override;
    int ISO15693_Lock_Block(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block) override;
    int ISO15693_Write_AFI(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char afi) override;
    int ISO15693_Lock_AFI(int icdev, unsigned char flags, const unsigned char *uid8) override;
    int ISO15693_Write_DSFID(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char dsfid) override;
    int ISO15693_Lock_DSFID(int icdev, unsigned char flags, const unsigned char *uid8) override;
    int ISO15693_Get_System_Information(int icdev, unsigned char flags, const unsigned char *uid8,
                                        unsigned char *data, unsigned char *len) override;
    int ISO15693_Get_Block_Security(int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block,
                                    unsigned char count, unsigned char *data, unsigned char *len) override;
    int smartcard_rst(int icdev, unsigned char *atr, unsigned char *len) override;
    int smartcard_cos(int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp, unsigned char *len) override;
    int AT24_read(int icdev, int address, int len, unsigned char *data) override;
    int AT24_write(int icdev, int address, int len, const unsigned char *data) override;
    int AT1608_Rst(int icdev, unsigned char *atr) override;
    int AT1608_Authenticate(int icdev, const unsigned char *q0q1, const unsigned char *q1) override;
    int AT1608_VerifyPassword(int icdev, unsigned char index, const unsigned char *password3) override;
    int AT1608_Read(int icdev, int address, int len, unsigned char zone, unsigned char *data) override;
    int AT1608_Write(int icdev, int address, int len, const unsigned char *data, unsigned char zone) override;
    int AT1608_ReadFuse1(int icdev, unsigned char *fuse) override;
    int AT1608_WriteFuse1(int icdev) override;
    int OpenCard(int icdev) override;
    int rf_Shc1102_Auth(int icdev, const unsigned char *key4) override;
    int rf_Shc1102_Read(int icdev, unsigned char page, unsigned char *data, unsigned char *len) override;
    int rf_Shc1102_Write(int icdev, unsigned char page, const unsigned char *data) override;
    int ReadTime(int icdev, unsigned char *time7, unsigned char *len) override;
    int WriteTime(int icdev, const unsigned char *time7) override;
    int ISO15693_Inventorys(int icdev, unsigned char *data, unsigned char *len) override;
    int Srf55vp_Read(int icdev, const unsigned char *uid8, unsigned char block, unsigned char *data,
                     unsigned char *len) override;
    int Srf55vp_Write_Reread(int icdev, const unsigned char *uid8, unsigned char block, const unsigned char *data8,
                             unsigned char *readback, unsigned char *len) override;
    int rf_DESFire_rst(int icdev, unsigned char mode, unsigned char *data, unsigned char *len) override;
    int rf_transceive(int icdev, unsigned char crcflag, const unsigned char *data, int len, unsigned char *resp,
                      unsigned char *rlen) override;
    int rf_thr1064_read(int icdev, unsigned char page, unsigned char *data, unsigned char *len) override;
    int rf_thr1064_write(int icdev, unsigned char page, const unsigned char *data, int len) override;
    int rf_thr1064_check(int icdev, const unsigned char *key8) override;

    // The status word of failure of the last reader command, if it had one.
    std::optional<uint16_t> lastStatusWord() const { return m_lastStatusWord; }
    // The full names the open found (empty where none).
    const Names &readerNames() const { return m_resolved; }

private:
    using Bytes = std::vector<uint8_t>;
    class Session;
    enum class Which { Field, Contact, Sam };
    enum class CardKind { Unknown, Storage, SmartCard };

    Status ready(int icdev) const;
    Session &session(Which which);
    // Waits for a card in the field's reader and connects to it when no
    // session runs; learns its kind from the ATR and its UID.
    Status fieldCard();
    Status slotReset(Which which, uint8_t *atr, uint8_t *length);
    Status slotCommand(Which which, const uint8_t *command, int commandLength, uint8_t *response, uint8_t *length);
    // One reader command to the field's card; its data when the status
    // word is 9000, else the word as a status.
    Status storageCommand(const Bytes &apdu, Bytes &data, const char *what);
    Status statusOfWord(uint16_t sw, const char *what);
    Status loadKey(const uint8_t *key6, uint8_t &slot);
    Status readBlock(uint8_t block, uint8_t *out16, size_t wanted);
    Status writeBlock(uint8_t block, const uint8_t *data, size_t size);
    Status changeValue(bool increment, uint8_t block, int32_t amount);
    Status smartCardReset(uint8_t *data, uint8_t *length);
    Status notSupported(const char *entry);
    int reply(Status s) const { return code(s); }
    void report(const std::string &problem);

    Names m_names;
    Names m_resolved;
    std::chrono::milliseconds m_cardWait;
    bool m_open = false;
    long m_context = 0; // SCARDCONTEXT
    bool m_hasContext = false;
    std::vector<Session> m_sessions;
    uint8_t m_protocol = 'A';
    CardKind m_kind = CardKind::Unknown;
    Bytes m_uid;
    Bytes m_historical;
    std::optional<std::pair<uint8_t, uint8_t>> m_keySlot; // the P1 and P2 LOAD KEYS took last
    std::optional<uint16_t> m_lastStatusWord;
    std::string m_lastReport;
};

} // namespace vorlix
