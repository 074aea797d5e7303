/*
 * Checks a two-language message table. Every index below kMessageCount has non-empty text in
 * languages 0 and 1, and indexes or languages out of range give "". Chosen entries must match
 * their stored texts exactly, Msg must pick the language set on the shared test context, and MsgF
 * must format one value into an entry. The fixture restores that shared language after each test.
 */
#include "ui/shell/Messages.h"
#include "support/TestContext.h"
#include "ui/shell/ShellContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MessageTable : public ::testing::Test {
protected:
    // The language is read by the member initializer before the test body runs and written back
    // here, so a test's SetLanguage does not leak into later tests.
    ~MessageTable() override { testing_support::TestContext().SetLanguage(m_saved); }
    int m_saved = testing_support::TestContext().Language();
};

TEST_F(MessageTable, EveryEntryExistsInBothLanguagesAndNothingOutside) {
    for (int lang : {0, 1})
        for (int n = 0; n < kMessageCount; ++n) EXPECT_STRNE(MessageText(lang, n), "") << lang << " M" << n;
    EXPECT_STREQ(MessageText(0, -1), "");
    EXPECT_STREQ(MessageText(0, kMessageCount), "");
    EXPECT_STREQ(MessageText(2, 0), "");
    EXPECT_STREQ(MessageText(-1, 0), "");
}

TEST_F(MessageTable, TextsAreStoredExactly) {
    const struct { int lang, n; const char *text; } cases[] = {
        {0, 0, "呼叫成功"},
        {0, 1, "呼叫失败,   错误代码：0x%02x"},
        {1, 1, "Communication failed,   Error Code：0x%02x"},
        {0, 4, " ,函数: "},
        {1, 4, " ,function: "},
        {0, 5, "端口未打开"},
        {1, 5, "Port is not open"},
        {1, 8, "Please enter data in the data field!"},
        {0, 14, "你确实需要写入第3块号的数据吗?此操作有可能造成卡的不可用!"},
        {1, 27, "Please enter 8 bytes in the Gc field!"},
        {0, 29, "Configuration zone需要3个Byte 的密码!!"},
        {0, 37, "ISO15693_Lock_DSFID 操作成功"},
        {0, 47, "星期 %d "},
        {1, 47, "week %d "},
        {1, 52, "Please enter 2 bytes in the Device ID field!"},
        {1, 63, "Disconnected"},
        {1, 64, "Failed to open the port"},
        {0, 68, "Page3数据区需要8个Bytes!"},
        {1, 68, "Please enter 8 bytes in the Page3 field!"},
        {0, 70, "请在块数据区输满%d个字节!"},
        {1, 70, "Please enter %d bytes in the block field!"},
        {0, 71, "请在Lock_REG区输入1个字节!"},
        {1, 71, "Please enter 1 byte in the Lock_REG field!"},
    };
    for (const auto &c : cases) EXPECT_STREQ(MessageText(c.lang, c.n), c.text) << c.lang << " M" << c.n;
}

TEST_F(MessageTable, SharedTexts) {
    // Entries 17 and 30 must hold the same text in each language.
    for (int lang : {0, 1}) EXPECT_STREQ(MessageText(lang, 17), MessageText(lang, 30));
}

// An English success says what succeeded, as its Chinese twin does: entries
// that differ in Chinese differ in English too, and none is a bare "OK".
TEST_F(MessageTable, EnglishTextsTellApartWhatTheChineseTellApart) {
    // Compares every pair of indexes once, so m starts at n + 1.
    for (int n = 0; n < kMessageCount; ++n) {
        EXPECT_STRNE(MessageText(1, n), "OK") << "M" << n;
        for (int m = n + 1; m < kMessageCount; ++m)
            if (std::string(MessageText(0, n)) != MessageText(0, m)) {
                EXPECT_STRNE(MessageText(1, n), MessageText(1, m)) << "M" << n << " M" << m;
            }
    }
}

TEST_F(MessageTable, MsgFollowsTheLanguage) {
    testing_support::TestContext().SetLanguage(0);
    EXPECT_EQ(Msg(5), QString::fromUtf8("端口未打开"));
    testing_support::TestContext().SetLanguage(1);
    EXPECT_EQ(Msg(5), "Port is not open");
    EXPECT_EQ(Msg(kMessageCount), "");
}

TEST_F(MessageTable, FormattedEntries) {
    // The %02x entries show negative values in their 32-bit two's-complement form, so -2 gives
    // 0xfffffffe. The width pads 5 to 05 but does not cut 0x1234. Entry 3 has no format, and its
    // value is ignored.
    const struct { int lang, n; long long value; const char *text; } cases[] = {
        {1, 1, 0x14, "Communication failed,   Error Code：0x14"},
        {1, 1, 5, "Communication failed,   Error Code：0x05"},
        {1, 1, -1, "Communication failed,   Error Code：0xffffffff"},
        {1, 1, -2, "Communication failed,   Error Code：0xfffffffe"},
        {0, 1, -1, "呼叫失败,   错误代码：0xffffffff"},
        {0, 1, 0x1234, "呼叫失败,   错误代码：0x1234"},
        {1, 25, 3, "Error reading page 3!"},
        {0, 25, 12, "读Page: 12 页发生错误!"},
        {1, 47, 2, "week 2 "},
        {0, 47, 7, "星期 7 "},
        {1, 57, -1, "Error reading block -1!"},
        {1, 3, 9, "Operation successful"}, // no format: the text as it is
    };
    for (const auto &c : cases) {
        // MsgF takes the language from the shared context, so each case sets it first.
        testing_support::TestContext().SetLanguage(c.lang);
        EXPECT_EQ(MsgF(c.n, c.value), QString::fromUtf8(c.text)) << c.lang << " M" << c.n << " " << c.value;
    }
}

} // namespace
