// The DESFire-class card's authentication and keyed files, against a host
// written apart from the card from the public description of the native
// command set (DesfireHost.h): the three authentications with each key type
// (0Ah with DES and 2K3DES keys, 1Ah with DES, 2K3DES and 3K3DES keys, AAh
// with AES keys), then ReadData and WriteData in plain, MACed and
// enciphered communication; ChangeKey of another key and of the session's
// own, key versions (an AES key's version byte, a DES key's version in the
// parity bits of its first eight bytes), ChangeKeySettings and
// ChangeFileSettings; and the refusals with their status codes: 40h no such
// key, 7Eh length error, 9Dh permission denied, 1Eh integrity error, AEh
// authentication error. Any failure ends the authentication.
#include "DesfireHost.h"
#include "DriverTestSupport.h"

#include "driver/src/air/SmartCardFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/desfire/DesfireCard.h"
#include "driver/src/cards/desfire/DesfireFamily.h"
#include "driver/src/cards/desfire/DesfireLayout.h"

namespace {

using namespace vorlix;
using desfire_host::Bytes;
using desfire_host::Host;
using desfire_host::Key;
using desfire_host::Mode;
using driver_test::hex;

constexpr uint8_t kLegacy = 0x0A, kIso = 0x1A, kAes = 0xAA;
constexpr uint32_t kDesApp = 0x0000D1, kTdes2App = 0x0000D2, kTdes3App = 0x0000D3, kAesApp = 0x0000D4;
// Files of each application, 64 bytes each: read with key 1, written with
// key 2, read and written with key 0, their settings changed with key 0.
constexpr uint8_t kPlainFile = 1, kMacedFile = 2, kEncipheredFile = 3, kClosedFile = 4;
constexpr uint16_t kRead1Write2 = 0x1200;

const Bytes kDesKey1 = hex("A0A1A2A3A4A5A6A7A0A1A2A3A4A5A6A7"); // single DES: equal halves
const Bytes kDesKey2 = hex("B0B1B2B3B4B5B6B7B0B1B2B3B4B5B6B7");
const Bytes kTdes2Key1 = hex("00112233445566778899AABBCCDDEEFF");
const Bytes kTdes2Key2 = hex("0123456789ABCDEFFEDCBA9876543210");
const Bytes kTdes3Key1 = hex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
const Bytes kTdes3Key2 = hex("8AA83BF8CBDA10620BC1BF19FBB6CD58BC313D4A371CA8B5");
const Bytes kAesKey1 = hex("2B7E151628AED2A6ABF7158809CF4F3C");
const Bytes kAesKey2 = hex("000102030405060708090A0B0C0D0E0F");

Bytes zeros(size_t n) { return Bytes(n, 0); }

void addApplication(DesfireLayout &layout, uint32_t aid, desfire::KeyType type, const Bytes &key1,
                    const Bytes &key2) {
    ASSERT_EQ(layout.addApplication(aid, 0x0F, static_cast<uint8_t>(static_cast<uint8_t>(type) | 3)), desfire::kOk);
    desfire::Application app = *layout.application(aid);
    ASSERT_EQ(layout.setKey(app, 1, {type, key1, 0x01}), desfire::kOk);
    ASSERT_EQ(layout.setKey(app, 2, {type, key2, 0x02}), desfire::kOk);
    ASSERT_EQ(layout.addStandardFile(app.entry, kPlainFile, desfire::kPlain, kRead1Write2, 64), desfire::kOk);
    ASSERT_EQ(layout.addStandardFile(app.entry, kMacedFile, desfire::kMaced, kRead1Write2, 64), desfire::kOk);
    ASSERT_EQ(layout.addStandardFile(app.entry, kEncipheredFile, desfire::kEnciphered, kRead1Write2, 64), desfire::kOk);
    ASSERT_EQ(layout.addStandardFile(app.entry, kClosedFile, desfire::kPlain, 0xFFFF, 16), desfire::kOk);
}

CardRecord keyedCard() {
    CardRecord card = blankCard(kDesfire, hex("04A1B2C3D4E5F6"), "keyed", Place::Field);
    DesfireLayout layout(card.memory);
    addApplication(layout, kDesApp, desfire::KeyType::Des, kDesKey1, kDesKey2);
    addApplication(layout, kTdes2App, desfire::KeyType::Des, kTdes2Key1, kTdes2Key2);
    addApplication(layout, kTdes3App, desfire::KeyType::Tdes3, kTdes3Key1, kTdes3Key2);
    addApplication(layout, kAesApp, desfire::KeyType::Aes, kAesKey1, kAesKey2);
    return card;
}

Bytes pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + 7 * i);
    return b;
}

Bytes selectCommand(uint32_t aid) { return {0x5A, uint8_t(aid), uint8_t(aid >> 8), uint8_t(aid >> 16)}; }

class DriverDesfireAuth : public ::testing::Test {
protected:
    void SetUp() override {
        driver_test::aloneInField<DesfireCard>(m_field, m_record);
        std::vector<uint8_t> uid, ats;
        ASSERT_EQ(m_field.activate(Iso14443aPicc::kWupA, uid, ats), Status::Ok);
    }
    Bytes send(const Bytes &command) {
        std::vector<uint8_t> answer;
        EXPECT_EQ(m_field.command(command, answer), Status::Ok);
        return answer.empty() ? Bytes{0xFF} : answer;
    }
    void select(uint32_t aid) { ASSERT_EQ(m_host.raw(selectCommand(aid)), Bytes{0x00}); }
    // The file's bytes in the card's memory.
    Bytes inMemory(uint32_t aid, uint8_t number, size_t offset, size_t length) {
        DesfireLayout layout(m_record.memory);
        std::optional<desfire::File> f = layout.file(layout.application(aid)->entry, number);
        return Bytes(layout.data(*f) + offset, layout.data(*f) + offset + length);
    }

    CardRecord m_record = keyedCard();
    TypeAField m_field;
    Host m_host{[this](const Bytes &command) { return send(command); }};
};

struct SessionCase {
    const char *what;
    uint32_t aid;
    uint8_t command;
    bool aes;
    Bytes key1, key2;
    desfire_host::Scheme scheme;
};

const SessionCase kSessions[] = {
    {"DES by 0Ah", kDesApp, kLegacy, false, kDesKey1, kDesKey2, desfire_host::Scheme::Legacy},
    {"2K3DES by 0Ah", kTdes2App, kLegacy, false, kTdes2Key1, kTdes2Key2, desfire_host::Scheme::Legacy},
    {"DES by 1Ah", kDesApp, kIso, false, kDesKey1, kDesKey2, desfire_host::Scheme::Cmac},
    {"2K3DES by 1Ah", kTdes2App, kIso, false, kTdes2Key1, kTdes2Key2, desfire_host::Scheme::Cmac},
    {"3K3DES by 1Ah", kTdes3App, kIso, false, kTdes3Key1, kTdes3Key2, desfire_host::Scheme::Cmac},
    {"AES by AAh", kAesApp, kAes, true, kAesKey1, kAesKey2, desfire_host::Scheme::Cmac},
};

TEST_F(DriverDesfireAuth, EachKeyTypeAuthenticatesAndItsFilesTravelInEachMode) {
    struct ModeCase {
        const char *what;
        uint8_t file;
        Mode mode;
    };
    const ModeCase modes[] = {{"plain", kPlainFile, Mode::Plain},
                              {"MACed", kMacedFile, Mode::Maced},
                              {"enciphered", kEncipheredFile, Mode::Enciphered}};
    uint8_t seed = 1;
    for (const SessionCase &s : kSessions) {
        select(s.aid);
        for (const ModeCase &m : modes) {
            SCOPED_TRACE(std::string(s.what) + ", " + m.what);
            // 48 bytes: the enciphered answer (with CRC and padding) takes two frames.
            Bytes data = pattern(48, seed++);
            ASSERT_EQ(m_host.authenticate(s.command, 2, {s.aes, s.key2}), 0x00);
            EXPECT_EQ(m_host.scheme(), s.scheme);
            ASSERT_EQ(m_host.write(m.file, 5, data, m.mode), 0x00);
            EXPECT_EQ(inMemory(s.aid, m.file, 5, 48), data) << "the card keeps the data in the clear";
            ASSERT_EQ(m_host.authenticate(s.command, 1, {s.aes, s.key1}), 0x00);
            EXPECT_EQ(m_host.read(m.file, 5, 48, m.mode), desfire_host::concat({0x00}, data));
            // A plain command in the session, its answer MACed in CMAC sessions.
            EXPECT_EQ(m_host.plain({0x64, 0x02}), (Bytes{0x00, 0x02})) << "GetKeyVersion";
            EXPECT_EQ(m_host.plain({0x6F}), (Bytes{0x00, 1, 2, 3, 4})) << "GetFileIDs";
        }
    }
}

TEST_F(DriverDesfireAuth, TheSessionKeyDiffersFromOneAuthenticationToTheNext) {
    select(kAesApp);
    ASSERT_EQ(m_host.authenticate(kAes, 1, {true, kAesKey1}), 0x00);
    Bytes first = m_host.sessionKey();
    ASSERT_EQ(m_host.authenticate(kAes, 1, {true, kAesKey1}), 0x00);
    EXPECT_NE(m_host.sessionKey(), first) << "RndB is drawn afresh";
    EXPECT_EQ(m_host.sessionKey().size(), 16u);
}

TEST_F(DriverDesfireAuth, AWrongKeyOrAWrongAnswerIsAnAuthenticationError) {
    select(kAesApp);
    EXPECT_EQ(m_host.authenticate(kAes, 1, {true, kAesKey2}), 0xAE) << "key 2's value for key 1";
    select(kTdes3App);
    EXPECT_EQ(m_host.authenticate(kIso, 2, {false, kTdes3Key1}), 0xAE);
    select(kDesApp);
    EXPECT_EQ(m_host.authenticate(kLegacy, 1, {false, kDesKey2}), 0xAE);
    // The second step of the wrong length.
    Bytes first = m_host.raw({kLegacy, 0x01});
    ASSERT_EQ(first.size(), 9u) << "AFh and E(RndB), 8 bytes";
    EXPECT_EQ(m_host.raw(desfire_host::concat({0xAF}, zeros(8))), Bytes{0x7E});
    EXPECT_EQ(m_host.raw({0xAF}), Bytes{0x1C}) << "the authentication was dropped";
    // Another command between the steps ends the authentication.
    ASSERT_EQ(m_host.raw({kLegacy, 0x01})[0], 0xAF);
    EXPECT_EQ(m_host.raw({0x6F}), (Bytes{0x00, 1, 2, 3, 4}));
    EXPECT_EQ(m_host.raw(desfire_host::concat({0xAF}, zeros(16))), Bytes{0x1C});
}

TEST_F(DriverDesfireAuth, RefusalsAnswerTheirStatusCodes) {
    struct Case {
        const char *what;
        uint32_t aid;
        uint8_t authenticateWith; // key number, or FFh for none
        const char *command;
        uint8_t status;
    };
    const Case cases[] = {
        {"a key the application has not", kDesApp, 0xFF, "0A03", 0x40},
        {"a key beyond the card's master key", 0, 0xFF, "0A01", 0x40},
        {"AES authentication of a DES key", kDesApp, 0xFF, "AA00", 0xAE},
        {"legacy authentication of an AES key", kAesApp, 0xFF, "0A00", 0xAE},
        {"ISO authentication of an AES key", kAesApp, 0xFF, "1A00", 0xAE},
        {"legacy authentication of a 3K3DES key", kTdes3App, 0xFF, "0A00", 0xAE},
        {"an authentication without key number", kDesApp, 0xFF, "0A", 0x7E},
        {"a keyed file read unauthenticated", kDesApp, 0xFF, "BD01000000010000", 0xAE},
        {"a keyed file written with the read key", kDesApp, 1, "3D0100000001000011", 0xAE},
        {"a keyed file read with the write key", kDesApp, 2, "BD01000000010000", 0xAE},
        {"a file no key reads", kDesApp, 0, "BD04000000010000", 0x9D},
        {"a file no key writes", kDesApp, 0, "3D0400000001000011", 0x9D},
        {"the settings of a file no key changes", kDesApp, 0, "5F04000000", 0x9D},
        {"MACed data with a wrong MAC", kDesApp, 2, "3D020000000400001122334400000000", 0x1E},
        {"enciphered data whose CRC does not fit", kDesApp, 2, "3D03000000040000" "0011223344556677", 0x1E},
        {"enciphered data one block short", kDesApp, 2, "3D03000000090000" "0011223344556677", 0xAF},
        {"ChangeKeySettings unauthenticated", kDesApp, 0xFF, "540011223344556677", 0xAE},
        {"ChangeKeySettings with another key than the master key", kDesApp, 1, "540011223344556677", 0xAE},
        {"ChangeKeySettings one byte short", kDesApp, 0, "5400112233445566", 0x7E},
        {"ChangeKeySettings whose CRC does not fit", kDesApp, 0, "540011223344556677", 0x1E},
        {"ChangeKey unauthenticated", kDesApp, 0xFF, "C402000000000000000000000000000000000000000000000000", 0xAE},
        {"ChangeKey of key 2 with key 1 (the master key changes keys)", kDesApp, 1,
         "C402000000000000000000000000000000000000000000000000", 0xAE},
        {"ChangeKey of a key the application has not", kDesApp, 0,
         "C405000000000000000000000000000000000000000000000000", 0x40},
        {"ChangeKey of the wrong length", kDesApp, 0, "C4020000000000000000000000000000", 0x7E},
        {"ChangeKey whose CRC does not fit", kDesApp, 0, "C402000000000000000000000000000000000000000000000000",
         0x1E},
        {"ChangeKey at the card level to an unknown key type", 0, 0,
         "C4C0000000000000000000000000000000000000000000000000", 0x9E},
        {"GetKeyVersion of a key the application has not", kDesApp, 0xFF, "6403", 0x40},
        {"GetKeyVersion of key 1 of the card", 0, 0xFF, "6401", 0x40},
        {"GetKeyVersion without key number", kDesApp, 0xFF, "64", 0x7E},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        select(c.aid);
        if (c.authenticateWith != 0xFF) {
            Bytes key = c.authenticateWith == 1 ? kDesKey1 : c.authenticateWith == 2 ? kDesKey2 : zeros(16);
            ASSERT_EQ(m_host.authenticate(kLegacy, c.authenticateWith, {false, key}), 0x00);
        }
        Bytes answer = m_host.raw(hex(c.command));
        EXPECT_EQ(answer[0], c.status) << c.command;
        // A command the key allowed before is refused after the failure.
        std::string allowed = c.aid == 0                ? "540011223344556677"
                              : c.authenticateWith == 2 ? "3D0100000001000011"
                                                        : "BD01000000010000";
        if (c.authenticateWith != 0xFF && c.status != 0xAF) {
            EXPECT_EQ(m_host.raw(hex(allowed))[0], 0xAE) << "the failure ended the authentication";
        }
    }
}

TEST_F(DriverDesfireAuth, AFailureEndsACmacSessionAndItsMacs) {
    select(kAesApp);
    ASSERT_EQ(m_host.authenticate(kAes, 1, {true, kAesKey1}), 0x00);
    ASSERT_EQ(m_host.read(kPlainFile, 0, 4, Mode::Plain)[0], 0x00);
    EXPECT_EQ(m_host.plain({0x64, 0x09}), Bytes{0x40});
    Bytes again = m_host.raw(hex("BD01000000040000"));
    EXPECT_EQ(again, Bytes{0xAE}) << "no session, no read";
    select(kAesApp);
    EXPECT_EQ(m_host.raw({0x64, 0x01}), (Bytes{0x00, 0x01})) << "no CMAC outside a session";
}

TEST_F(DriverDesfireAuth, ChangeKeyOfAnotherKeyAndItsVersion) {
    struct Case {
        const char *what;
        uint32_t aid;
        uint8_t command;
        bool aes;
        Bytes masterKey, oldKey, newKey;
        uint8_t aesVersion, version;
    };
    // A DES key's version is bit 0 of its first eight bytes, first byte
    // highest: 11 22 33 44 55 66 77 88 gives 10101010b.
    const Case cases[] = {
        {"2K3DES key by a legacy session", kTdes2App, kLegacy, false, zeros(16), kTdes2Key2,
         hex("1122334455667788" "99AABBCCDDEEFF00"), 0, 0xAA},
        {"DES key by a CMAC session", kDesApp, kIso, false, zeros(16), kDesKey2,
         hex("1122334455667788" "1122334455667788"), 0, 0xAA},
        {"3K3DES key", kTdes3App, kIso, false, zeros(24), kTdes3Key2,
         hex("0123456789ABCDEE" "FEDCBA9876543210" "89ABCDEF01234567"), 0, 0xFE},
        {"AES key with its version byte", kAesApp, kAes, true, zeros(16), kAesKey2,
         hex("F0E1D2C3B4A5968778695A4B3C2D1E0F"), 0x42, 0x42},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        select(c.aid);
        ASSERT_EQ(m_host.authenticate(c.command, 0, {c.aes, c.masterKey}), 0x00);
        EXPECT_EQ(m_host.changeKey(2, c.newKey, c.aesVersion, c.aes, c.oldKey, false), 0x00);
        EXPECT_EQ(m_host.plain({0x64, 0x02}), (Bytes{0x00, c.version})) << "GetKeyVersion, in the same session";
        EXPECT_EQ(m_host.authenticate(c.command, 2, {c.aes, c.oldKey}), 0xAE) << "the old key is gone";
        select(c.aid);
        EXPECT_EQ(m_host.authenticate(c.command, 2, {c.aes, c.newKey}), 0x00);
        Bytes data = pattern(16, 0x30);
        EXPECT_EQ(m_host.write(kEncipheredFile, 0, data, Mode::Enciphered), 0x00) << "the new key writes";
        EXPECT_EQ(inMemory(c.aid, kEncipheredFile, 0, 16), data);
    }
}

TEST_F(DriverDesfireAuth, ChangeKeyOfTheSessionsOwnKeyEndsTheSession) {
    select(kTdes3App);
    ASSERT_EQ(m_host.authenticate(kIso, 0, {false, zeros(24)}), 0x00);
    const Bytes fresh = hex("000102030405060708090A0B0C0D0E0F1011121314151617");
    EXPECT_EQ(m_host.changeKey(0, fresh, 0, false, zeros(24), true), 0x00);
    EXPECT_EQ(m_host.raw({0x64, 0x00}), (Bytes{0x00, 0x55}))
        << "plain: the session ended; the version in the parity bits of 00 01 ... 07 is 01010101b";
    EXPECT_EQ(m_host.authenticate(kIso, 0, {false, zeros(24)}), 0xAE);
    select(kTdes3App);
    EXPECT_EQ(m_host.authenticate(kIso, 0, {false, fresh}), 0x00);
}

TEST_F(DriverDesfireAuth, TheCardMasterKeyBecomesAnAesKey) {
    select(0);
    EXPECT_EQ(m_host.raw({0x45}), (Bytes{0x00, 0x0F, 0x01})) << "a new card: settings 0Fh, one DES key";
    ASSERT_EQ(m_host.authenticate(kLegacy, 0, {false, zeros(16)}), 0x00) << "the factory key: DES, all zeros";
    const Bytes aes = hex("5A5A5A5A5A5A5A5AA5A5A5A5A5A5A5A5");
    // Bits 7-6 of the key number give the new key's type: 80h AES.
    EXPECT_EQ(m_host.changeKey(0x80, aes, 0x10, true, zeros(16), true), 0x00);
    EXPECT_EQ(m_host.raw({0x45}), (Bytes{0x00, 0x0F, 0x81}));
    EXPECT_EQ(m_host.authenticate(kLegacy, 0, {false, zeros(16)}), 0xAE);
    ASSERT_EQ(m_host.authenticate(kAes, 0, {true, aes}), 0x00);
    EXPECT_EQ(m_host.plain({0x64, 0x00}), (Bytes{0x00, 0x10}));
    // The card level's master key lists and creates applications.
    ASSERT_EQ(m_host.changeKeySettings(0x09), 0x00) << "listing and creating need the master key";
    EXPECT_EQ(m_host.plain({0xCA, 0x01, 0x00, 0xE0, 0x0F, 0x81}), Bytes{0x00}) << "CreateApplication, one AES key";
    select(0);
    EXPECT_EQ(m_host.raw({0x6A}), Bytes{0xAE});
    EXPECT_EQ(m_host.raw({0xCA, 0x02, 0x00, 0xE0, 0x0F, 0x01}), Bytes{0xAE});
}

TEST_F(DriverDesfireAuth, KeySettingsDecideWhatNeedsTheMasterKey) {
    select(kAesApp);
    ASSERT_EQ(m_host.authenticate(kAes, 0, {true, zeros(16)}), 0x00);
    // 09h: the master key may change, the settings may change, listing and
    // creating need the master key.
    ASSERT_EQ(m_host.changeKeySettings(0x09), 0x00);
    EXPECT_EQ(m_host.plain({0x45}), (Bytes{0x00, 0x09, 0x83}));
    select(kAesApp);
    EXPECT_EQ(m_host.raw({0x6F}), Bytes{0xAE}) << "GetFileIDs";
    EXPECT_EQ(m_host.raw({0x45}), Bytes{0xAE}) << "GetKeySettings";
    EXPECT_EQ(m_host.raw({0xF5, 0x01}), Bytes{0xAE}) << "GetFileSettings";
    EXPECT_EQ(m_host.raw(hex("CD0500EEEE100000")), Bytes{0xAE}) << "CreateStdDataFile";
    EXPECT_EQ(m_host.raw({0x64, 0x01}), (Bytes{0x00, 0x01})) << "GetKeyVersion needs no key";
    ASSERT_EQ(m_host.authenticate(kAes, 0, {true, zeros(16)}), 0x00);
    EXPECT_EQ(m_host.plain({0x6F}), (Bytes{0x00, 1, 2, 3, 4}));
    EXPECT_EQ(m_host.plain(hex("CD0500EEEE100000")), Bytes{0x00});
    // 01h: the settings are frozen.
    ASSERT_EQ(m_host.changeKeySettings(0x01), 0x00);
    EXPECT_EQ(m_host.changeKeySettings(0x0F), 0x9D);
    // F1h (with the settings changeable bit): no key but the master key changes.
    select(kDesApp);
    ASSERT_EQ(m_host.authenticate(kLegacy, 0, {false, zeros(16)}), 0x00);
    ASSERT_EQ(m_host.changeKeySettings(0xF9), 0x00);
    EXPECT_EQ(m_host.changeKey(2, zeros(16), 0, false, kDesKey2, false), 0x9D);
    // E9h: each key changes itself.
    ASSERT_EQ(m_host.authenticate(kLegacy, 0, {false, zeros(16)}), 0x00);
    ASSERT_EQ(m_host.changeKeySettings(0xE9), 0x00);
    EXPECT_EQ(m_host.changeKey(2, zeros(16), 0, false, kDesKey2, false), 0xAE) << "the master key may not";
    ASSERT_EQ(m_host.authenticate(kLegacy, 2, {false, kDesKey2}), 0x00);
    EXPECT_EQ(m_host.changeKey(2, kDesKey1, 0, false, kDesKey2, true), 0x00);
    EXPECT_EQ(m_host.authenticate(kLegacy, 2, {false, kDesKey1}), 0x00);
}

TEST_F(DriverDesfireAuth, ChangeFileSettingsWithTheChangeKey) {
    for (const SessionCase &s : {kSessions[0], kSessions[5]}) {
        SCOPED_TRACE(s.what);
        select(s.aid);
        ASSERT_EQ(m_host.authenticate(s.command, 0, {s.aes, zeros(16)}), 0x00);
        // File 01h becomes enciphered, free to read, written with key 1.
        ASSERT_EQ(m_host.changeFileSettings(kPlainFile, desfire::kEnciphered, 0xE100), 0x00);
        EXPECT_EQ(m_host.plain({0xF5, kPlainFile}), hex("000003" "00E1" "400000"));
        select(s.aid);
        EXPECT_EQ(m_host.raw(hex("BD01000000020000"))[0], 0x00) << "free reading travels plain";
        ASSERT_EQ(m_host.authenticate(s.command, 1, {s.aes, s.key1}), 0x00);
        EXPECT_EQ(m_host.write(kPlainFile, 0, hex("C0FFEE"), Mode::Enciphered), 0x00);
        EXPECT_EQ(inMemory(s.aid, kPlainFile, 0, 3), hex("C0FFEE"));
    }
}

// The reader's functions as rf_DESFire_rst and rf_cos_command reach them, on
// a temporary bench with the demo card: commands wrapped in ISO/IEC 7816-4
// (90h, code, 00h 00h, Lc, data, 00h; the answer's status in 91xxh), the
// demo application's keyed files and the bench file that keeps them.
class DriverDesfireAuthReader : public ::testing::Test {
protected:
    void SetUp() override {
        Bench bench = demoBench();
        for (CardRecord &card : bench.cards) card.place = card.name == "demo-desfire" ? Place::Field : Place::Shelf;
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 115200), Status::Ok);
        ASSERT_EQ(m_reader.setAntenna(0, 0), Status::Ok);
        ASSERT_EQ(m_reader.selectProtocol(0, 'A'), Status::Ok);
        ASSERT_EQ(m_reader.setAntenna(0, 1), Status::Ok);
        uint8_t answer[64] = {}, length = 0;
        ASSERT_EQ(m_cards->typeAReset(0, 0x52, answer, &length), Status::Ok);
    }
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    // One native command, sent wrapped; its native answer.
    Bytes wrapped(const Bytes &command) {
        Bytes apdu{0x90, command[0], 0x00, 0x00};
        if (command.size() > 1) {
            apdu.push_back(static_cast<uint8_t>(command.size() - 1));
            apdu.insert(apdu.end(), command.begin() + 1, command.end());
        }
        apdu.push_back(0x00);
        uint8_t answer[256] = {}, length = 0;
        EXPECT_EQ(m_cards->command(0, apdu.data(), static_cast<int>(apdu.size()), answer, &length), Status::Ok);
        if (length < 2 || answer[length - 2] != 0x91) return {0xFF};
        Bytes native{answer[length - 1]};
        native.insert(native.end(), answer, answer + length - 2);
        return native;
    }
    Bytes fileOnDisk(uint8_t number, size_t length) {
        std::string error;
        std::optional<Bench> disk = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(disk) << error;
        CardRecord card = *disk->cardNamed("demo-desfire");
        DesfireLayout layout(card.memory);
        std::optional<desfire::File> f = layout.file(layout.application(1)->entry, number);
        return Bytes(layout.data(*f), layout.data(*f) + length);
    }

    driver_test::TempFolder m_folder;
    VirtualReader m_reader = driver_test::readerOn(benchPath());
    driver_test::Entries<SmartCardFunctions> m_cards{m_reader};
    Host m_host{[this](const Bytes &command) { return wrapped(command); }};
};

TEST_F(DriverDesfireAuthReader, TheDemoCardsKeyedFilesWorkThroughTheWrappedCommands) {
    ASSERT_EQ(m_host.raw(selectCommand(1)), Bytes{0x00});
    EXPECT_EQ(m_host.raw(hex("BD03000000040000")), Bytes{0xAE}) << "file 03h is read with key 1";
    EXPECT_EQ(m_host.raw(hex("BD04000000040000")), hex("0000000000")) << "file 04h is free to read";
    EXPECT_EQ(m_host.raw(hex("3D0400000001000011")), Bytes{0xAE}) << "and written with key 1";
    for (desfire_host::Scheme scheme : {desfire_host::Scheme::Legacy, desfire_host::Scheme::Cmac}) {
        uint8_t command = scheme == desfire_host::Scheme::Legacy ? kLegacy : kIso;
        SCOPED_TRACE(command);
        const Bytes secret = pattern(20, command);
        ASSERT_EQ(m_host.authenticate(command, 2, {false, zeros(16)}), 0x00) << "a new card's keys are zeros";
        ASSERT_EQ(m_host.write(3, 0, secret, Mode::Enciphered), 0x00);
        EXPECT_EQ(fileOnDisk(3, 20), secret) << "the write is in the bench file";
        ASSERT_EQ(m_host.authenticate(command, 1, {false, zeros(16)}), 0x00);
        EXPECT_EQ(m_host.read(3, 0, 20, Mode::Enciphered), desfire_host::concat({0x00}, secret));
        ASSERT_EQ(m_host.write(4, 2, hex("0A0B0C"), Mode::Maced), 0x00);
        EXPECT_EQ(fileOnDisk(4, 5), hex("00000A0B0C"));
    }
}

} // namespace
