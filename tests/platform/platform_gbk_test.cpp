// Reader texts in GBK. The byte values are GBK's own code table
// (中 D6D0, 文 CEC4, 读 B6C1, 卡 BFA8, 器 C6F7).
#include "platform/Gbk.h"

#include <gtest/gtest.h>

namespace {

struct GbkCase {
    QByteArray bytes;
    QString text;
};

TEST(Gbk, DecodesChineseAndAsciiAsTheCodeTableSays) {
    const GbkCase cases[] = {
        {QByteArray(), QString()},
        {QByteArray("RF-EUL"), QStringLiteral("RF-EUL")},
        {QByteArray("\xD6\xD0\xCE\xC4"), QStringLiteral("中文")},
        {QByteArray("RF-\xB6\xC1\xBF\xA8\xC6\xF7 2.1"), QStringLiteral("RF-读卡器 2.1")},
    };
    for (const GbkCase &c : cases) EXPECT_EQ(platform::FromGbk(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(Gbk, ACutOffCharacterIsMarkedAndTheRestKept) {
    const QString text = platform::FromGbk(QByteArray("\xD6\xD0\xCE"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("中")));
    EXPECT_EQ(text.size(), 2);
    EXPECT_EQ(text.back(), QChar::ReplacementCharacter);
}

} // namespace
