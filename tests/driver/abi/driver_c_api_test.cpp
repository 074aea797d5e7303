// The C entry points of libVorlix.so, called as the programs call them, on a
// temporary bench: the Mifare Classic panel's find card, authentication,
// read and write; entries of cards not modelled yet; and every entry point
// that takes a pointer given none.
#include "vorlix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

namespace {

const unsigned char kTransportKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

std::string fileText(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DriverCApi : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-capi-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        ::setenv("VORLIX_BENCH", (m_folder / "bench.json").c_str(), 1);
    }
    void TearDown() override {
        rf_close_com();
        ::unsetenv("VORLIX_BENCH");
        std::filesystem::remove_all(m_folder);
    }
    // The Mifare Classic 1K panel's find card, then authentication of sector 1.
    void findAndAuthenticate() {
        ASSERT_EQ(rf_init_com(0, 14400), 0);
        uint16_t atq = 0;
        unsigned char serial[256] = {}, length = 0, sak = 0;
        ASSERT_EQ(rf_antenna_sta(0, 0), 0);
        ASSERT_EQ(rf_init_type(0, 'A'), 0);
        ASSERT_EQ(rf_antenna_sta(0, 1), 0);
        ASSERT_EQ(rf_request(0, 0x52, &atq), 0);
        ASSERT_EQ(rf_anticoll(0, 4, serial, &length), 0);
        ASSERT_EQ(length, 4);
        ASSERT_EQ(rf_select(0, serial, 4, &sak), 0);
        ASSERT_EQ(rf_M1_authentication2(0, 0x60, 4, kTransportKey), 0);
    }

    std::filesystem::path m_folder;
};

TEST_F(DriverCApi, TheFirstStartFindsTheDemoCardAndKeepsWhatIsWritten) {
    findAndAuthenticate();
    const unsigned char data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_EQ(rf_M1_write(0, 5, data), 0);
    unsigned char read[1024] = {}, length = 0;
    ASSERT_EQ(rf_M1_read(0, 5, read, &length), 0);
    ASSERT_EQ(length, 16);
    EXPECT_EQ(std::string(read, read + 16), std::string(data, data + 16));
    EXPECT_EQ(rf_halt(0), 0);
    ASSERT_EQ(rf_close_com(), 0);
    findAndAuthenticate();
    ASSERT_EQ(rf_M1_read(0, 5, read, &length), 0);
    EXPECT_EQ(std::string(read, read + 16), std::string(data, data + 16));
}

TEST_F(DriverCApi, EntriesOfCardsNotModelledYetFail) {
    ASSERT_EQ(rf_init_com(0, 14400), 0);
    unsigned char buffer[256] = {}, length = 0;
    EXPECT_NE(rf_typea_rst(0, 0x52, buffer, &length), 0);
    EXPECT_NE(rf_atqb(0, 0, buffer, &length), 0);
    EXPECT_NE(ISO15693_Inventorys(0, buffer, &length), 0);
    EXPECT_NE(OpenCard(0), 0);
    EXPECT_NE(rf_sam_rst(0, buffer, &length), 0);
}

TEST_F(DriverCApi, DesCiphersWithoutAPort) {
    const unsigned char key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    const unsigned char plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    unsigned char cipher[8] = {}, back[8] = {};
    ASSERT_EQ(des_encrypt(cipher, plain, 8, key, 8), 0);
    EXPECT_EQ(cipher[0], 0x85);
    ASSERT_EQ(des_decrypt(back, cipher, 8, key, 8), 0);
    EXPECT_EQ(std::string(back, back + 8), std::string(plain, plain + 8));
    EXPECT_NE(des_encrypt(cipher, plain, 8, key, 12), 0);
    EXPECT_NE(des_encrypt(cipher, plain, 0, key, 8), 0);
}

template <class... Params> constexpr bool takesAPointer(int (*)(Params...)) {
    return (std::is_pointer_v<Params> || ...);
}

// Every argument zero: every pointer null.
template <class... Params> int callWithNothing(int (*entry)(Params...)) {
    return std::apply(entry, std::tuple<Params...>{});
}

TEST_F(DriverCApi, EveryEntryGivenNullPointersFailsAndChangesNothing) {
    findAndAuthenticate();
    std::string before = fileText(m_folder / "bench.json");
    int checked = 0;
#define CALL_WITH_NULLS_(ord, name, params)                                                                \
    if constexpr (takesAPointer(&name)) {                                                                  \
        EXPECT_NE(callWithNothing(&name), 0) << #name;                                                     \
        ++checked;                                                                                         \
    }
    VORLIX_NAMED_ENTRIES(CALL_WITH_NULLS_)
#undef CALL_WITH_NULLS_
    EXPECT_GT(checked, 50);
    EXPECT_EQ(fileText(m_folder / "bench.json"), before);
    unsigned char read[1024] = {}, length = 0;
    EXPECT_EQ(rf_M1_read(0, 4, read, &length), 0) << "the session survived";
}

} // namespace
