// Card answers split into data and status and explained: ISO 7816-4 status
// words, and the DESFire-class card's status byte in both of its framings.
#include "ui/shell/CardAnswers.h"
#include "support/TestContext.h"

#include "app/Settings.h"

#include <gtest/gtest.h>

using namespace card_answers;

namespace {

QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

TEST(CardAnswers, SplitsTheStatusOffByTheCardsFraming) {
    struct Case {
        const char *command, *answer;
        Framing framing;
        const char *data, *status;
        bool native;
    };
    const Case cases[] = {
        {"00A4000002", "6F1084019000", Framing::Iso7816, "6F108401", "9000", false},
        {"00A4000002", "6A82", Framing::Iso7816, "", "6A82", false},
        {"00A4000002", "90", Framing::Iso7816, "90", "", false},   // too short to hold SW1 SW2
        {"00A4000002", "", Framing::Iso7816, "", "", false},
        {"60", "AF04010100", Framing::Desfire, "04010100", "AF", true},   // native: status first
        {"6A", "00000001", Framing::Desfire, "000001", "00", true},
        {"906A000000", "0000019100", Framing::Desfire, "000001", "9100", false}, // wrapped: 91 xx last
        {"00A4040007", "6A82", Framing::Desfire, "", "6A82", false},        // ISO command on the same card
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.answer);
        const Answer a = Split(Hex(c.command), Hex(c.answer), c.framing);
        EXPECT_EQ(a.data, Hex(c.data));
        EXPECT_EQ(a.status, Hex(c.status));
        EXPECT_EQ(a.desfireNative, c.native);
    }
}

TEST(CardAnswers, VerdictAndWordsOfTheStatus) {
    struct Case {
        const char *command, *answer;
        Framing framing;
        Verdict verdict;
        const char *zh, *en;
    };
    const Case cases[] = {
        {"00B0000004", "112233449000", Framing::Iso7816, Verdict::Done, "9000 (正常结束)", "9000 (normal processing)"},
        {"00A4000002", "6A82", Framing::Iso7816, Verdict::Refused, "6A82 (未找到文件或应用)",
         "6A82 (file or application not found)"},
        {"0020000003", "63C2", Framing::Iso7816, Verdict::Warning, "63C2 (校验失败, 低4位为剩余尝试次数)",
         "63C2 (verification failed; the low digit counts the tries left)"},
        {"00B0000000", "6110", Framing::Iso7816, Verdict::MoreData, "6110 (还有响应数据, 可用GET RESPONSE取回)",
         "6110 (more response data, to be fetched by GET RESPONSE)"},
        {"00B0000010", "6C08", Framing::Iso7816, Verdict::Refused, "6C08 (Le长度错误, SW2为正确的长度)",
         "6C08 (wrong length Le; SW2 gives the exact length)"},
        {"80CA9F7F00", "6D00", Framing::Iso7816, Verdict::Refused, "6D00 (指令码不支持或无效)",
         "6D00 (instruction code not supported or invalid)"},
        {"80CA9F7F00", "9001", Framing::Iso7816, Verdict::Unknown, "9001", "9001"}, // the maker's own
        {"80CA9F7F00", "91AE", Framing::Iso7816, Verdict::Unknown, "91AE", "91AE"}, // not a DESFire card
        {"5A", "A0", Framing::Desfire, Verdict::Refused, "A0 (未找到应用)", "A0 (application not found)"},
        {"60", "AF04010100", Framing::Desfire, Verdict::MoreData, "AF (还有后续数据帧)", "AF (additional frame expected)"},
        {"905A000003", "91AE", Framing::Desfire, Verdict::Refused, "91AE (认证错误)", "91AE (authentication error)"},
        {"906A000000", "0000019100", Framing::Desfire, Verdict::Done, "9100 (操作成功)", "9100 (operation OK)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.answer);
        const Answer a = Split(Hex(c.command), Hex(c.answer), c.framing);
        EXPECT_EQ(VerdictOf(a), c.verdict);
        EXPECT_EQ(StatusText(a, 0), QString::fromUtf8(c.zh));
        EXPECT_EQ(StatusText(a, 1), QString::fromUtf8(c.en));
    }
}

TEST(CardAnswers, GetResponseFetchesWhatA61xxAnnounces) {
    const auto getResponse = [](const char *command, const char *answer, Framing framing = Framing::Iso7816) {
        return GetResponseFor(Hex(command), Split(Hex(command), Hex(answer), framing)).toHex().toUpper();
    };
    EXPECT_EQ(getResponse("00A4040007A0000000031010", "6112"), "00C0000012");
    EXPECT_EQ(getResponse("01A4040007A0000000031010", "6100"), "01C0000000") << "the logical channel carries over";
    EXPECT_EQ(getResponse("80CA9F7F00", "9000"), "");
    EXPECT_EQ(getResponse("80CA9F7F00", "6A82"), "");
    EXPECT_EQ(getResponse("60", "6112", Framing::Desfire), "") << "a native answer's first byte is no SW1";
}

} // namespace
