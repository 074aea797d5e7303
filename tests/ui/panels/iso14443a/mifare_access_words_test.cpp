// The access conditions of a Mifare Classic sector in words and built from
// choices: the datasheet's two tables (data blocks, trailer) as tables of
// cases read back out of the words, the access bytes the choices make against
// the datasheet's bit layout, and the dialog on the 1K panel, which puts the
// bits into the trailer field for the trailer write.
#include "PanelFixture.h"
#include "support/TestContext.h"
#include "ui/panels/iso14443a/T104_MifareS50Ids.h"
#include "ui/panels/iso14443a/T161_AccessConditionsIds.h"
#include "ui/panels/iso14443a/CAccessConditionsDlg.h"
#include "ui/panels/iso14443a/CMifareS50Dlg.h"
#include "ui/panels/iso14443a/ClassicAccessWords.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <map>

using namespace testing_support;
using namespace classic_words;

namespace {

// Who the datasheet names for an operation, as the words say it.
enum W { Never, A, B, AB };

QString Said(W who, uint32_t language) {
    static const char *const kZh[] = {"禁止", "A密钥", "B密钥", "A或B密钥"};
    static const char *const kEn[] = {"never", "key A", "key B", "key A or B"};
    return QString::fromUtf8(language == 1 ? kEn[who] : kZh[who]);
}

// "name: who, name: who, ..." read back into a map, so the cases check what
// the words say about each operation and not how the sentence is put.
std::map<QString, QString> Parts(const QString &words, const QString &separator) {
    std::map<QString, QString> parts;
    for (const QString &part : words.split(separator)) {
        const qsizetype colon = part.lastIndexOf(QStringLiteral(": "));
        if (colon > 0) parts[part.left(colon).trimmed()] = part.mid(colon + 2).trimmed();
    }
    return parts;
}

// Access conditions for data blocks: C1 C2 C3, then read, write, increment,
// and decrement/transfer/restore.
struct DataRow {
    int c1, c2, c3;
    W read, write, increment, decrement;
};
const DataRow kDataTable[] = {
    {0, 0, 0, AB, AB, AB, AB}, // transport configuration
    {0, 1, 0, AB, Never, Never, Never},
    {1, 0, 0, AB, B, Never, Never},
    {1, 1, 0, AB, B, B, AB}, // value block
    {0, 0, 1, AB, Never, Never, AB}, // value block
    {0, 1, 1, B, B, Never, Never},
    {1, 0, 1, B, Never, Never, Never},
    {1, 1, 1, Never, Never, Never, Never},
};

// Access conditions for the sector trailer: C1 C2 C3, then key A read and
// write, access bits read and write, key B read and write.
struct TrailerRow {
    int c1, c2, c3;
    W keyARead, keyAWrite, bitsRead, bitsWrite, keyBRead, keyBWrite;
};
const TrailerRow kTrailerTable[] = {
    {0, 0, 0, Never, A, A, Never, A, A},
    {0, 1, 0, Never, Never, A, Never, A, Never},
    {1, 0, 0, Never, B, AB, Never, Never, B},
    {1, 1, 0, Never, Never, AB, Never, Never, Never},
    {0, 0, 1, Never, A, A, A, A, A}, // transport configuration
    {0, 1, 1, Never, B, AB, B, Never, B},
    {1, 0, 1, Never, Never, AB, B, Never, Never},
    {1, 1, 1, Never, Never, AB, Never, Never, Never},
};

uint8_t Condition(int c1, int c2, int c3) { return static_cast<uint8_t>(c1 << 2 | c2 << 1 | c3); }

TEST(ClassicAccessWords, EachDataBlockConditionSaysWhoMayReadWriteIncrementAndDecrement) {
    for (uint32_t language : {0u, 1u}) {
        const QStringList ops = language == 1
                                    ? QStringList{"read", "write", "increment", "decrement/transfer/restore"}
                                    : QStringList{"读", "写", "加值", "减值/传送/恢复"};
        for (const DataRow &row : kDataTable) {
            const QString words = DataConditionWords(Condition(row.c1, row.c2, row.c3), language);
            const std::map<QString, QString> parts = Parts(words, QStringLiteral(", "));
            const W expected[] = {row.read, row.write, row.increment, row.decrement};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(parts.count(ops[i]) ? parts.at(ops[i]) : QString(), Said(expected[i], language))
                    << row.c1 << row.c2 << row.c3 << " " << ops[i].toStdString() << " in \"" << words.toStdString()
                    << "\"";
        }
    }
}

TEST(ClassicAccessWords, EachTrailerConditionSaysWhoMayReadAndWriteKeyAAccessBitsAndKeyB) {
    for (uint32_t language : {0u, 1u}) {
        const QStringList parts = language == 1 ? QStringList{"key A", "access bits", "key B"}
                                                : QStringList{"A密钥", "访问位", "B密钥"};
        const QString read = language == 1 ? "read" : "读", write = language == 1 ? "write" : "写";
        for (const TrailerRow &row : kTrailerTable) {
            const QString words = TrailerConditionWords(Condition(row.c1, row.c2, row.c3), language);
            const QStringList sections = words.split(QStringLiteral("; "));
            ASSERT_EQ(sections.size(), 3) << words.toStdString();
            const W expected[3][2] = {{row.keyARead, row.keyAWrite}, {row.bitsRead, row.bitsWrite},
                                      {row.keyBRead, row.keyBWrite}};
            for (int p = 0; p < 3; ++p) {
                ASSERT_TRUE(sections[p].startsWith(parts[p])) << words.toStdString();
                const std::map<QString, QString> rights =
                    Parts(sections[p].mid(parts[p].size()), QStringLiteral(", "));
                EXPECT_EQ(rights.count(read) ? rights.at(read) : QString(), Said(expected[p][0], language))
                    << row.c1 << row.c2 << row.c3 << " " << words.toStdString();
                EXPECT_EQ(rights.count(write) ? rights.at(write) : QString(), Said(expected[p][1], language))
                    << row.c1 << row.c2 << row.c3 << " " << words.toStdString();
            }
        }
    }
}

// Access bytes 6..8 of a trailer as the datasheet lays the bits out: byte 6
// holds ~C2 and ~C1 of blocks 3..0, byte 7 C1 and ~C3, byte 8 C3 and C2.
struct BytesCase {
    int conditions[4]; // C1 C2 C3 of groups 0, 1, 2 and the trailer
    uint8_t bytes[3];
    const char *what;
};
const BytesCase kBytesCases[] = {
    {{0b000, 0b000, 0b000, 0b001}, {0xFF, 0x07, 0x80}, "transport configuration"},
    {{0b000, 0b000, 0b000, 0b011}, {0x7F, 0x07, 0x88}, "data free with either key, trailer written with key B"},
    {{0b110, 0b110, 0b110, 0b011}, {0x08, 0x77, 0x8F}, "value blocks"},
    {{0b100, 0b010, 0b001, 0b101}, {0xD6, 0x93, 0xC2}, "every group its own condition"},
};

TEST(ClassicAccessWords, EachGroupOfTheSectorIsNamedAndInconsistentBitsAreSaidToBeSo) {
    const std::array<uint8_t, 3> transport{0xFF, 0x07, 0x80};
    for (uint32_t language : {0u, 1u}) {
        const QStringList small = SectorAccessWords(4, transport, language);
        ASSERT_GE(small.size(), 4);
        EXPECT_EQ(small[0], GroupName(4, 0, language) + ": " + DataConditionWords(0, language));
        EXPECT_EQ(small[3], GroupName(4, 3, language) + ": " + TrailerConditionWords(1, language));
        // The transport trailer lets key A read key B, so key B opens no access.
        EXPECT_TRUE(small.contains(KeyBReadableWords(language)));
        const QStringList inconsistent = SectorAccessWords(4, {0xFF, 0x07, 0x81}, language);
        EXPECT_EQ(inconsistent, QStringList{InconsistentWords(language)});
    }
    // A sector of 16 blocks groups its data blocks by five; block 15 is its trailer.
    EXPECT_EQ(GroupName(16, 0, 1), "blocks 0-4");
    EXPECT_EQ(GroupName(16, 2, 1), "blocks 10-14");
    EXPECT_EQ(GroupName(16, 3, 1), "trailer (block 15)");
    EXPECT_EQ(GroupName(4, 1, 1), "block 1");
    EXPECT_EQ(GroupName(4, 3, 1), "trailer (block 3)");
}

class AccessDialogTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::TestContext().SetLanguage(1); }
    void TearDown() override { testing_support::TestContext().SetLanguage(0); }
};

TEST_F(AccessDialogTest, ChoicesMakeTheDatasheetsBytesAndStartAtTheBitsGiven) {
    for (const BytesCase &c : kBytesCases) {
        CAccessConditionsDlg dlg(testing_support::TestContext(), 5, 4, std::array<uint8_t, 3>{0xFF, 0x07, 0x80}, nullptr);
        for (int g = 0; g < 4; ++g) dlg.Choose(g, c.conditions[g]);
        const std::array<uint8_t, 3> expected{c.bytes[0], c.bytes[1], c.bytes[2]};
        EXPECT_EQ(dlg.ChosenBytes(), expected) << c.what;
        // The same bytes given back start the choices where they were.
        CAccessConditionsDlg again(testing_support::TestContext(), 5, 4, expected, nullptr);
        for (int g = 0; g < 4; ++g) EXPECT_EQ(again.ChosenCondition(g), c.conditions[g]) << c.what << " group " << g;
    }
}

TEST_F(AccessDialogTest, InconsistentOrUnknownBitsStartAtTheTransportConfigurationAndSaySo) {
    using namespace ids::access_conditions;
    CAccessConditionsDlg inconsistent(testing_support::TestContext(), 2, 4, std::array<uint8_t, 3>{0xFF, 0x0F, 0x80}, nullptr);
    EXPECT_TRUE(inconsistent.Item<QLabel>(kState)->text().contains(InconsistentWords(1)));
    EXPECT_EQ(inconsistent.ChosenBytes(), (std::array<uint8_t, 3>{0xFF, 0x07, 0x80}));
    CAccessConditionsDlg unknown(testing_support::TestContext(), 2, 4, std::nullopt, nullptr);
    EXPECT_FALSE(unknown.Item<QLabel>(kState)->text().contains(InconsistentWords(1)));
    EXPECT_EQ(unknown.ChosenBytes(), (std::array<uint8_t, 3>{0xFF, 0x07, 0x80}));
    // Each choice offers the eight conditions, each in words.
    const QComboBox *trailer = unknown.Item<QComboBox>(kTrailer);
    ASSERT_EQ(trailer->count(), 8);
    EXPECT_TRUE(trailer->itemText(trailer->findData(3)).contains(TrailerConditionWords(3, 1)));
}

// ---------------------------------------------------------------- on the panel

using AccessOnPanelTest = PanelFixture<CMifareS50Dlg>;

TEST_F(AccessOnPanelTest, TheChoicesGoIntoTheTrailerFieldAndTheTrailerWriteSendsThem) {
    using namespace ids::mifare_s50;
    const SectorWindowIds &w = kWindows[1];
    Type(w.trailerKeyA, "A0A1A2A3A4A5");
    Type(w.trailerAccessBits, "FF078069");
    Type(w.trailerKeyB, "B0B1B2B3B4B5");
    // What the typed bits allow is on the field, in the panel's language.
    const QString shown = dlg->GetDlgItem(w.trailerAccessBits)->toolTip();
    EXPECT_TRUE(shown.startsWith(GroupName(4, 0, 0) + ": " + DataConditionWords(0, 0))) << shown.toStdString();

    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *access = qobject_cast<CAccessConditionsDlg *>(QApplication::activeModalWidget());
        seen = access != nullptr;
        if (!access) return;
        for (int g = 0; g < 3; ++g) access->Choose(g, 0b110);
        access->Choose(3, 0b011);
        access->Click(ids::access_conditions::kUse);
    });
    dlg->Click(w.access);
    ASSERT_TRUE(seen);
    // Value blocks, trailer by key B; the byte after the bits stays as typed.
    EXPECT_EQ(Text(w.trailerAccessBits), "08778F69");

    Type(w.key, "FFFFFFFFFFFF");
    Choose(w.sectorList, 2);
    Choose(w.blockList, 3);
    dlg->Click(w.write);
    EXPECT_EQ(card.Block(11), (std::vector<unsigned char>{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x08, 0x77, 0x8F, 0x69,
                                                         0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5}));
    // The keys written are the sector's keys from now on.
    EXPECT_EQ(dlg->KnownKeys().key(2, false), (cardfiles::Key{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5}));
    EXPECT_EQ(dlg->KnownKeys().key(2, true), (cardfiles::Key{0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5}));
}

TEST_F(AccessOnPanelTest, CancellingTheDialogLeavesTheTrailerFieldAsItWas) {
    using namespace ids::mifare_s50;
    const SectorWindowIds &w = kWindows[0];
    Type(w.trailerAccessBits, "7F078800");
    QTimer::singleShot(0, [&] {
        if (auto *access = qobject_cast<CAccessConditionsDlg *>(QApplication::activeModalWidget())) {
            access->Choose(0, 0b111);
            access->Click(ids::access_conditions::kCancel);
        }
    });
    dlg->Click(w.access);
    EXPECT_EQ(Text(w.trailerAccessBits), "7F078800");
    EXPECT_TRUE(drv.calls.empty());
}

} // namespace
