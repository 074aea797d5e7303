// CRC_A and DES against published values.
#include "driver/src/air/CrcA.h"
#include "driver/src/common/DesCipher.h"
#include "DriverTestSupport.h"

namespace {

using driver_test::hex;
using vorlix::DesDirection;

struct CrcCase {
    const char *data;
    const char *crc; // as sent: low byte first
};

// ISO/IEC 14443-3 annex examples and the CRCs of HLTA and of READ block 0.
const CrcCase kCrcCases[] = {
    {"0000", "A01E"},
    {"1234", "26CF"},
    {"5000", "57CD"},
    {"3000", "02A8"},
};

TEST(DriverCrcA, MatchesPublishedValues) {
    for (const CrcCase &c : kCrcCases) {
        std::vector<uint8_t> frame = hex(c.data);
        vorlix::appendCrcA(frame);
        EXPECT_EQ(vorlix::toHex(frame), std::string(c.data) + c.crc);
        EXPECT_TRUE(vorlix::endsWithValidCrcA(frame));
    }
}

TEST(DriverCrcA, AnyCorruptedBitIsDetected) {
    std::vector<uint8_t> frame = hex("9370A1B2C3D4");
    vorlix::appendCrcA(frame);
    for (size_t bit = 0; bit < frame.size() * 8; ++bit) {
        std::vector<uint8_t> corrupt = frame;
        corrupt[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
        EXPECT_FALSE(vorlix::endsWithValidCrcA(corrupt)) << "bit " << bit;
    }
    EXPECT_FALSE(vorlix::endsWithValidCrcA(hex("A01E"))) << "a CRC alone is no frame";
}

struct DesCase {
    const char *key;
    const char *plain;
    const char *cipher;
};

const DesCase kDesCases[] = {
    // The worked example of single DES.
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    // FIPS 81 ECB example: "Now is the time for all ".
    {"0123456789ABCDEF", "4E6F77206973207468652074696D6520666F7220616C6C20",
     "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"},
    // Two-key triple DES.
    {"0123456789ABCDEFFEDCBA9876543210", "0123456789ABCDE7", "7F1D0A77826B8AFF"},
};

std::string run(DesDirection direction, const std::string &keyHex, const std::string &dataHex) {
    std::vector<uint8_t> key = hex(keyHex), data = hex(dataHex), out(data.size());
    bool ok = vorlix::desEcb(direction, data.data(), static_cast<int>(data.size()), key.data(),
                             static_cast<int>(key.size()), out.data());
    return ok ? vorlix::toHex(out) : "refused";
}

TEST(DriverDes, EncryptsAndDecryptsKnownAnswers) {
    for (const DesCase &c : kDesCases) {
        EXPECT_EQ(run(DesDirection::Encrypt, c.key, c.plain), c.cipher) << c.key;
        EXPECT_EQ(run(DesDirection::Decrypt, c.key, c.cipher), c.plain) << c.key;
    }
}

TEST(DriverDes, WorksInPlace) {
    std::vector<uint8_t> key = hex("133457799BBCDFF1"), data = hex("0123456789ABCDEF");
    ASSERT_TRUE(vorlix::desEcb(DesDirection::Encrypt, data.data(), 8, key.data(), 8, data.data()));
    EXPECT_EQ(vorlix::toHex(data), "85E813540F0AB405");
}

TEST(DriverDes, RefusesLengthsItCannotCipherAndLeavesTheOutputAlone) {
    std::vector<uint8_t> key(24, 0x11), data(16, 0x22);
    struct Refused {
        int length;
        int keyLength;
    };
    for (Refused r : {Refused{0, 8}, Refused{7, 8}, Refused{12, 16}, Refused{-8, 8}, Refused{8, 24}, Refused{8, 0},
                      Refused{8, 7}}) {
        std::vector<uint8_t> out(16, 0xEE);
        EXPECT_FALSE(vorlix::desEcb(DesDirection::Encrypt, data.data(), r.length, key.data(), r.keyLength, out.data()))
            << r.length << "/" << r.keyLength;
        EXPECT_EQ(out, std::vector<uint8_t>(16, 0xEE));
    }
}

} // namespace
