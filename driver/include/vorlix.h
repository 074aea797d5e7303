/*
 * vorlix.h - the C interface of the Vorlix reader driver library.
 *
 * Status convention: every entry point returns a 32-bit status; 0 means
 * success and any other value is a failure code that callers only report.
 *
 * Argument conventions:
 *  - icdev is the reader's address on the serial line; callers pass 0.
 *  - Lengths the driver returns are single bytes (unsigned char *len);
 *    lengths callers pass are plain ints.
 *  - Out-buffers belong to the caller and must hold the longest answer:
 *    at least 256 bytes wherever the driver returns a length byte, 16 for a
 *    Mifare block, 2 for a device number, 7 for the clock record.
 *  - Mode, key type, block and page numbers are byte values.
 *
 * des_encrypt / des_decrypt: ECB over whole 8-byte blocks. An 8-byte key
 * selects single DES; a 16-byte key selects two-key triple DES (EDE:
 * encrypt with K1, decrypt with K2, encrypt with K1). Any other key length
 * or a data length that is not a non-zero multiple of 8 fails.
 *
 * ReadTime / WriteTime: 7 bytes, each BCD: year of the century, month, day,
 * day of the week (1..7, Sunday = 7), hour, minute, second.
 *
 * ISO15693_*: uid8 is the label's UID as ISO15693_Inventorys gives it (each
 * record: DSFID, then the 8-byte UID least significant byte first); every
 * request is addressed to it. flags: 02h high data rate; 04h sends writes
 * and locks with the option flag (Tag-it labels). ISO15693_Read returns the
 * blocks' bytes only, ISO15693_Get_Block_Security one status byte per block
 * (bit 0: locked), ISO15693_Get_System_Information the label's answer
 * without its flags byte: information flags, UID, DSFID (byte 9), AFI (byte
 * 10), blocks - 1, block size - 1, IC reference. ISO15693_Write writes one
 * block of the label's block size.
 *
 * Srf55vp_Write_Reread: on entry *len is the data length (8); on return it
 * and the buffer hold the page as read back after writing.
 *
 * rf_Shc1102_*: after rf_request; the reader selects the card when none is
 * selected yet. Blocks are 4 bytes; the password is 4.
 *
 * ISO 14443-4 smart cards: rf_typea_rst and rf_DESFire_rst (mode 26h REQA,
 * idle cards only, or 52h WUPA, halted ones too) activate a type A card
 * whose SAK announces ISO 14443-4 (request, select, RATS) and answer its UID
 * (4 bytes for a single size UID, 7 for the DESFire-class card) followed by
 * its ATS, TL first; a card without the protocol is refused. A card still
 * activated is deselected first. rf_atqb (mode 0 REQB, 1 WUPB) answers the
 * 12-byte ATQB: 50h, the 4-byte PUPI, application data, protocol
 * information; several cards are told apart by slots, and the card of the
 * ATQB is the one the next rf_cos_command activates (ATTRIB). A card still
 * activated is deselected first here too (so REQB no longer finds it).
 * rf_cos_command sends one command (any length, none included) to the
 * activated card of the protocol rf_init_type chose and returns the card's
 * whole answer (for a CPU card its data and SW1 SW2; for the DESFire-class
 * card in native framing the status code then data, wrapped 90h commands
 * the data then 91h and the status code); an answer longer than 255 bytes
 * fails. rf_cl_deselect sends S(DESELECT): the card halts and needs a new
 * activation (WUPA or WUPB) before the next command.
 *
 * Every entry point is exported by name and, through the library's ordinal
 * export table (VorlixOrdinalExport below), by ordinal.
 */
#ifndef VORLIX_H
#define VORLIX_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define VORLIX_API __stdcall
#else
#define VORLIX_API
#endif

#if defined(_WIN32)
#define VORLIX_EXPORT __declspec(dllexport)
#else
#define VORLIX_EXPORT __attribute__((visibility("default")))
#endif

/*
 * ELF has no export ordinals, so the library exports one data symbol,
 * VORLIX_ORDINAL_TABLE_SYMBOL: an array of these entries, ended by one whose
 * ordinal is 0. A program's module loader reads it as a PE export directory
 * is read; the layout is part of the library's binary interface.
 */
#define VORLIX_ORDINAL_TABLE_SYMBOL "ordinal_export_table"

typedef struct VorlixOrdinalExport {
    unsigned int ordinal; /* 1..65535; 0 ends the table */
    void *entry;          /* the entry point; may be null */
} VorlixOrdinalExport;

/*
 * Every named entry point: X(ordinal, name, parameter list).
 * The one list serves the prototypes below, the driver's export table and
 * the program's binding table.
 */
#define VORLIX_NAMED_ENTRIES(X) \
  X(1, lib_ver, (uint32_t *version)) \
  X(2, des_encrypt, (unsigned char *out, const unsigned char *data, int len, const unsigned char *key, int keylen)) \
  X(3, des_decrypt, (unsigned char *out, const unsigned char *data, int len, const unsigned char *key, int keylen)) \
  X(4, rf_init_com, (int port, int32_t baud)) \
  X(5, rf_init_device_number, (uint16_t number)) \
  X(6, rf_get_device_number, (unsigned char *number2)) \
  X(7, rf_get_model, (int icdev, unsigned char *text, unsigned char *len)) \
  X(9, rf_beep, (int icdev, unsigned char duration)) \
  X(10, rf_init_sam, (int icdev, unsigned char baud)) \
  X(11, rf_sam_rst, (int icdev, unsigned char *atr, unsigned char *len)) \
  X(12, rf_sam_cos, (int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp, unsigned char *len)) \
  X(13, rf_init_type, (int icdev, unsigned char type)) \
  X(14, rf_antenna_sta, (int icdev, unsigned char mode)) \
  X(15, rf_request, (int icdev, unsigned char mode, uint16_t *atq)) \
  X(16, rf_anticoll, (int icdev, unsigned char bcnt, unsigned char *snr, unsigned char *len)) \
  X(17, rf_select, (int icdev, const unsigned char *snr, int snrlen, unsigned char *sak)) \
  X(18, rf_halt, (int icdev)) \
  X(21, rf_M1_authentication2, (int icdev, unsigned char keytype, unsigned char block, const unsigned char *key6)) \
  X(22, rf_M1_read, (int icdev, unsigned char block, unsigned char *data, unsigned char *len)) \
  X(23, rf_M1_write, (int icdev, unsigned char block, const unsigned char *data16)) \
  X(24, rf_M1_initval, (int icdev, unsigned char block, int32_t value)) \
  X(25, rf_M1_readval, (int icdev, unsigned char block, int32_t *value)) \
  X(26, rf_M1_decrement, (int icdev, unsigned char block, int32_t value)) \
  X(27, rf_M1_increment, (int icdev, unsigned char block, int32_t value)) \
  X(30, rf_typea_rst, (int icdev, unsigned char mode, unsigned char *data, unsigned char *len)) \
  X(31, rf_cos_command, (int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp, unsigned char *len)) \
  X(32, rf_atqb, (int icdev, unsigned char mode, unsigned char *data, unsigned char *len)) \
  X(36, rf_at020_check, (int icdev, const unsigned char *key8)) \
  X(37, rf_at020_read, (int icdev, unsigned char page, unsigned char *data, unsigned char *len)) \
  X(38, rf_at020_write, (int icdev, unsigned char page, const unsigned char *data8)) \
  X(39, rf_at020_lock, (int icdev, const unsigned char *lock4)) \
  X(40, rf_at020_count, (int icdev, const unsigned char *signature6)) \
  X(41, rf_at020_deselect, (int icdev)) \
  X(42, rf_light, (int icdev, unsigned char colour)) \
  X(43, rf_cl_deselect, (int icdev)) \
  X(45, rf_close_com, (void)) \
  X(47, rf_st_select, (int icdev, unsigned char *chipid)) \
  X(49, rf_sr176_readblock, (int icdev, unsigned char block, unsigned char *data, unsigned char *len)) \
  X(50, rf_sr176_writeblock, (int icdev, unsigned char block, const unsigned char *data2)) \
  X(51, rf_sr176_protectblock, (int icdev, unsigned char lock)) \
  X(52, rf_srix4k_readblock, (int icdev, unsigned char block, unsigned char *data, unsigned char *len)) \
  X(53, rf_srix4k_writeblock, (int icdev, unsigned char block, const unsigned char *data4)) \
  X(55, rf_srix4k_getuid, (int icdev, unsigned char *uid, unsigned char *len)) \
  X(56, rf_ul_select, (int icdev, unsigned char *snr, unsigned char *len)) \
  X(57, rf_ul_write, (int icdev, unsigned char page, const unsigned char *data4)) \
  X(58, rf_srix4k_writelockreg, (int icdev, unsigned char lockreg)) \
  X(63, ISO15693_Read, (int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block, unsigned char count, unsigned char *data, unsigned char *len)) \
  X(64, ISO15693_Write, (int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block, const unsigned char *data)) \
  X(65, ISO15693_Lock_Block, (int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block)) \
  X(66, ISO15693_Write_AFI, (int icdev, unsigned char flags, const unsigned char *uid8, unsigned char afi)) \
  X(67, ISO15693_Lock_AFI, (int icdev, unsigned char flags, const unsigned char *uid8)) \
  X(68, ISO15693_Write_DSFID, (int icdev, unsigned char flags, const unsigned char *uid8, unsigned char dsfid)) \
  X(69, ISO15693_Lock_DSFID, (int icdev, unsigned char flags, const unsigned char *uid8)) \
  X(70, ISO15693_Get_System_Information, (int icdev, unsigned char flags, const unsigned char *uid8, unsigned char *data, unsigned char *len)) \
  X(71, ISO15693_Get_Block_Security, (int icdev, unsigned char flags, const unsigned char *uid8, unsigned char block, unsigned char count, unsigned char *data, unsigned char *len)) \
  X(72, smartcard_rst, (int icdev, unsigned char *atr, unsigned char *len)) \
  X(73, smartcard_cos, (int icdev, const unsigned char *cmd, int cmdlen, unsigned char *resp, unsigned char *len)) \
  X(74, AT24_read, (int icdev, int address, int len, unsigned char *data)) \
  X(75, AT24_write, (int icdev, int address, int len, const unsigned char *data)) \
  X(76, AT1608_Rst, (int icdev, unsigned char *atr)) \
  X(77, AT1608_Authenticate, (int icdev, const unsigned char *q0q1, const unsigned char *q1)) \
  X(78, AT1608_VerifyPassword, (int icdev, unsigned char index, const unsigned char *password3)) \
  X(79, AT1608_Read, (int icdev, int address, int len, unsigned char zone, unsigned char *data)) \
  X(80, AT1608_Write, (int icdev, int address, int len, const unsigned char *data, unsigned char zone)) \
  X(81, AT1608_ReadFuse1, (int icdev, unsigned char *fuse)) \
  X(82, AT1608_WriteFuse1, (int icdev)) \
  X(100, OpenCard, (int icdev)) \
  X(360, rf_Shc1102_Auth, (int icdev, const unsigned char *key4)) \
  X(361, rf_Shc1102_Read, (int icdev, unsigned char page, unsigned char *data, unsigned char *len)) \
  X(362, rf_Shc1102_Write, (int icdev, unsigned char page, const unsigned char *data)) \
  X(381, ReadTime, (int icdev, unsigned char *time7, unsigned char *len)) \
  X(382, WriteTime, (int icdev, const unsigned char *time7)) \
  X(400, ISO15693_Inventorys, (int icdev, unsigned char *data, unsigned char *len)) \
  X(401, Srf55vp_Read, (int icdev, const unsigned char *uid8, unsigned char block, unsigned char *data, unsigned char *len)) \
  X(404, Srf55vp_Write_Reread, (int icdev, const unsigned char *uid8, unsigned char block, const unsigned char *data8, unsigned char *readback, unsigned char *len)) \
  X(410, rf_DESFire_rst, (int icdev, unsigned char mode, unsigned char *data, unsigned char *len)) \
  X(420, rf_transceive, (int icdev, unsigned char crcflag, const unsigned char *data, int len, unsigned char *resp, unsigned char *rlen)) \
  X(430, rf_thr1064_read, (int icdev, unsigned char page, unsigned char *data, unsigned char *len)) \
  X(431, rf_thr1064_write, (int icdev, unsigned char page, const unsigned char *data, int len)) \
  X(432, rf_thr1064_check, (int icdev, const unsigned char *key8))

/*
 * Ordinals the program binds but never calls; they carry no name and take
 * no arguments. X(ordinal, required): 8, 380, 383 and 421 may be absent.
 */
#define VORLIX_RESERVED_ENTRIES(X) \
  X(8, 0) X(19, 1) X(20, 1) X(28, 1) X(29, 1) X(33, 1) X(34, 1) X(35, 1) \
  X(44, 1) X(46, 1) X(48, 1) X(54, 1) X(59, 1) X(60, 1) X(61, 1) X(62, 1) \
  X(101, 1) X(380, 0) X(383, 0) X(402, 1) X(403, 1) X(421, 0)

/*
 * Entries a program may find missing in an older library: it binds them by
 * ordinal as the others, and goes on without them. X(ordinal, name,
 * parameter list).
 *
 * rf_pcsc_readers: the PC/SC readers present, by name, as SCardListReaders
 * gives them: each name ended by a zero byte, and one more zero byte after
 * the last (a list of no reader is that one zero byte). size is the room
 * in names; *len is the length of the whole list, written or not: a list
 * longer than size is not written and answers 03h. 0 with the empty list:
 * the service runs and has no reader; 0Fh: the service does not run.
 *
 * rf_pcsc_choose: the reader the next rf_init_com opens, whatever port it
 * is given. A name (or the start of one) chooses that PC/SC reader for the
 * field and the contact slot; "" chooses the serial port (the virtual
 * reader); NULL leaves the choice to the environment again (VORLIX_READER,
 * see the driver's notes). A program's choice wins over the environment.
 */
#define VORLIX_OPTIONAL_ENTRIES(X) \
  X(500, rf_pcsc_readers, (char *names, int size, int *len)) \
  X(501, rf_pcsc_choose, (const char *name))

#ifdef __cplusplus
extern "C" {
#endif

#define VORLIX_DECLARE_(ord, name, params) VORLIX_EXPORT int VORLIX_API name params;
VORLIX_NAMED_ENTRIES(VORLIX_DECLARE_)
VORLIX_OPTIONAL_ENTRIES(VORLIX_DECLARE_)
#undef VORLIX_DECLARE_

#define VORLIX_DECLARE_RESERVED_(ord, required) VORLIX_EXPORT int VORLIX_API vorlix_reserved_##ord(void);
VORLIX_RESERVED_ENTRIES(VORLIX_DECLARE_RESERVED_)
#undef VORLIX_DECLARE_RESERVED_

#ifdef __cplusplus
}
#endif

#endif /* VORLIX_H */
