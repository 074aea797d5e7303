// Card images on the panels, on the real driver library with a temporary
// bench: a card made from an image of our own is read on its panel and
// saved; the file is loaded into a fresh panel, which changes nothing on
// the card in the field until the panel's own write sends it to a blank
// card; then both cards hold the same memory, as the bench exports it.
#include "support/BenchPanelTest.h"
#include "support/TestContext.h"

#include "../iso14443a/QStringPrinter.h"
#include "cardfiles/CardImage.h"
#include "cardfiles/ImageFormats.h"
#include "ui/panels/iso14443a/T104_MifareS50Ids.h"
#include "ui/panels/iso14443a/T143_UltraLightIds.h"
#include "ui/panels/iso14443b/T144_Sr176Ids.h"
#include "ui/panels/iso14443b/T145_Srix4kIds.h"
#include "ui/panels/iso15693/T146_Iso15693Ids.h"
#include "ui/panels/contact/T150_At24Ids.h"
#include "ui/panels/contact/T151_At1608Ids.h"
#include "ui/panels/iso14443b/T132_At88rf020Ids.h"
#include "ui/panels/iso14443b/T159_Trh1064Ids.h"
#include "ui/panels/iso14443b/CAt88rf020Dlg.h"
#include "ui/panels/iso14443b/CTrh1064Dlg.h"
#include "ui/panels/iso15693/T156_Srf55vpIds.h"
#include "ui/panels/contact/CAt1608Dlg.h"
#include "ui/panels/contact/CAt24Dlg.h"
#include "ui/panels/iso14443a/CMifareS50Dlg.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"
#include "ui/panels/iso14443a/T157_MifareS70Ids.h"
#include "ui/panels/iso14443a/CUltraLightDlg.h"
#include "ui/panels/iso14443b/CSr176Dlg.h"
#include "ui/panels/iso14443b/CSrix4kDlg.h"
#include "ui/panels/iso15693/CIso15693Dlg.h"
#include "ui/panels/iso15693/CSrf55vpDlg.h"
#include "ui/shell/CardImageFiles.h"
#include "ui/shell/ChangedUnitsWrite.h"
#include "ui/shell/Messages.h"
#include "ui/shell/PartialWrite.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using cardfiles::CardImage;
using cardfiles::CardKind;
using cardfiles::ImageFormat;

namespace {

const QString kTransportKey = QStringLiteral("FFFFFFFFFFFF");

// ---------------------------------------------------------------- source images

uint8_t Pattern(std::size_t i) { return static_cast<uint8_t>(i * 37 + 11); }

// A 1K card: UID 3A 5C 71 0E with its BCC, SAK 08 and ATQA 0004 in block 0;
// every data block a pattern; every trailer key A A0+s 11 22 33 44 s, the
// transport access bits FF 07 80 69 and key B B0 s 55 66 77 88.
std::array<uint8_t, 6> ClassicKeyA(int sector) {
    return {static_cast<uint8_t>(0xA0 + sector), 0x11, 0x22, 0x33, 0x44, static_cast<uint8_t>(sector)};
}

// A Classic card of this many sectors: sectors 0..31 have 4 blocks, 32..39
// have 16; the trailer is the last block of its sector.
CardImage ClassicSourceOf(int sectors) {
    auto firstBlock = [](int sector) { return sector < 32 ? sector * 4 : 128 + (sector - 32) * 16; };
    auto blocksIn = [](int sector) { return sector < 32 ? 4 : 16; };
    std::vector<uint8_t> bytes(static_cast<std::size_t>(firstBlock(sectors)) * 16);
    for (std::size_t i = 16; i < bytes.size(); ++i) bytes[i] = Pattern(i);
    const uint8_t block0[16] = {0x3A, 0x5C, 0x71, 0x0E, 0x3A ^ 0x5C ^ 0x71 ^ 0x0E, 0x08, 0x04, 0x00,
                                0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69};
    std::copy(std::begin(block0), std::end(block0), bytes.begin());
    for (int sector = 0; sector < sectors; ++sector) {
        const auto keyA = ClassicKeyA(sector);
        uint8_t *trailer = bytes.data() + (firstBlock(sector) + blocksIn(sector) - 1) * 16;
        std::copy(keyA.begin(), keyA.end(), trailer);
        const uint8_t rest[10] = {0xFF, 0x07, 0x80, 0x69, 0xB0, static_cast<uint8_t>(sector), 0x55, 0x66, 0x77, 0x88};
        std::copy(std::begin(rest), std::end(rest), trailer + 6);
    }
    return CardImage::whole(CardKind::Classic, bytes);
}
CardImage ClassicSource() { return ClassicSourceOf(16); }
CardImage Classic4kSource() { return ClassicSourceOf(40); }

// UltraLight: UID 04 A1 B2 C3 D4 E5 F6, BCC0 = 88 ^ UID0..2, BCC1 = UID3..6,
// no lock bits, no OTP bits, the data pages a pattern.
CardImage UltraLightSource() {
    std::vector<uint8_t> bytes(64);
    const uint8_t head[16] = {0x04, 0xA1, 0xB2, 0x88 ^ 0x04 ^ 0xA1 ^ 0xB2, 0xC3, 0xD4, 0xE5, 0xF6,
                              0xC3 ^ 0xD4 ^ 0xE5 ^ 0xF6, 0x48, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::copy(std::begin(head), std::end(head), bytes.begin());
    for (std::size_t i = 16; i < bytes.size(); ++i) bytes[i] = Pattern(i);
    return CardImage::whole(CardKind::UltraLight, bytes);
}

// SR176: blocks 0..3 the UID low byte first (D0 02 ... as the chip's
// manufacturer code), 4..14 a pattern, block 15 the chip ID and no lock bit.
CardImage Sr176Source() {
    std::vector<uint8_t> bytes(32);
    const uint8_t uid[8] = {0x6C, 0x42, 0x07, 0x33, 0x5E, 0x1B, 0x02, 0xD0};
    std::copy(std::begin(uid), std::end(uid), bytes.begin());
    for (std::size_t i = 8; i < 30; ++i) bytes[i] = Pattern(i);
    bytes[30] = 0x6C;
    bytes[31] = 0x00;
    return CardImage::whole(CardKind::Sr176, bytes);
}

// SRIX4K: 128 blocks of 4 bytes, then the system block with no block locked
// (the lock bits are active low).
CardImage Srix4kSource() {
    std::vector<uint8_t> bytes(516);
    for (std::size_t i = 0; i < 512; ++i) bytes[i] = Pattern(i);
    bytes[512] = bytes[513] = bytes[514] = bytes[515] = 0xFF;
    return CardImage::whole(CardKind::Srix4k, bytes);
}

// An ISO 15693 label of this many blocks and bytes a block, none locked.
CardImage Label(std::size_t blocks, std::size_t blockSize, std::vector<uint8_t> uid) {
    std::vector<uint8_t> bytes(blocks * blockSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = Pattern(i);
    CardImage image = CardImage::whole(CardKind::Iso15693, bytes);
    image.blockSize = blockSize;
    image.uid = std::move(uid);
    image.dsfid = 0;
    image.afi = 0;
    image.locked.assign(blocks, false);
    return image;
}
CardImage SliSource() { return Label(28, 4, {0xE0, 0x04, 0x01, 0x00, 0x12, 0x34, 0x56, 0x78}); }
CardImage TagItSource() { return Label(64, 4, {0xE0, 0x07, 0x80, 0x00, 0x12, 0x34, 0x56, 0x78}); }
CardImage Srf55v02pSource() { return Label(32, 8, {0xE0, 0x05, 0x12, 0x00, 0x12, 0x34, 0x56, 0x78}); }
CardImage Srf55v10pSource() { return Label(128, 8, {0xE0, 0x05, 0x13, 0x00, 0x12, 0x34, 0x56, 0x78}); }

// AT88RF020: 32 pages of 8 bytes. Page 0 the PUPI and the lock bytes (none
// set), page 1 free, page 2 the signature and counter of a card never
// counted (zeros), page 3 the factory password FF..FF, pages 4..31 user data.
constexpr char kAt88rf020Password[] = "FFFFFFFFFFFFFFFF";
CardImage At88rf020Source() {
    std::vector<uint8_t> bytes(256);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = Pattern(i);
    std::fill(bytes.begin() + 4, bytes.begin() + 8, 0x00);
    std::fill(bytes.begin() + 16, bytes.begin() + 24, 0x00);
    std::fill(bytes.begin() + 24, bytes.begin() + 32, 0xFF);
    return CardImage::whole(CardKind::Raw, bytes);
}

// TRH1064: pages of 8, 40, 8 and 8 bytes; configuration byte (the last of
// page 0) 00h: every page read and written freely, page 2 a data page.
CardImage Trh1064Source() {
    std::vector<uint8_t> bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = Pattern(i);
    bytes[7] = 0x00;
    return CardImage::whole(CardKind::Raw, bytes);
}

// AT88SC1608: the configuration zone (128 bytes), eight user zones of 256
// and the fuse byte. The card as the issuer got it (the blank one), with an
// issuer's data: user zone 0 a pattern; the identification number Nc
// (21-27), cryptogram Ci (28-2F), secret seed Gc (30-37), issuer code
// (38-3F) and password sets 0..6 (40-77) too. The maker's bytes (00-0F),
// the access and password registers, the attempts counter and set 7 (the
// secure code) stay the blank card's.
void At1608FromBlank(CardImage &image, const std::vector<uint8_t> &blank) {
    image.bytes = blank;
    image.known.assign(blank.size(), true);
    for (std::size_t i = 0x21; i < 0x78; ++i) image.bytes[i] = Pattern(i);
    for (std::size_t i = 128; i < 128 + 256; ++i) image.bytes[i] = Pattern(i);
}
CardImage At1608Source() { return CardImage::whole(CardKind::Raw, {}); }
constexpr char kAt1608Code[] = "FFFFFF"; // the blank card's secure code and set 7's write password

CardImage At24c02Source() {
    std::vector<uint8_t> bytes(256);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = Pattern(i);
    return CardImage::whole(CardKind::Raw, bytes);
}

// ---------------------------------------------------------------- the cases

class CardImagesEndToEndTest;
using PanelStep = void (CardImagesEndToEndTest::*)(CCardPanel &);

struct RoundTrip {
    const char *name;
    const char *type;  // the bench's card type
    const char *place; // field or contact
    CardImage (*source)();
    ImageFormat format;
    const char *extension;
    std::function<std::unique_ptr<CCardPanel>()> make;
    PanelStep read, find, write; // find: nullptr where the write finds the card itself
    std::size_t first, end; // the bytes both cards must hold alike
    std::size_t offer = 0;  // the panel's image offer saved and loaded
    // The source made from the blank card's bytes (a card whose maker's
    // bytes the write cannot change), instead of from `source` alone.
    void (*fromBlank)(CardImage &source, const std::vector<uint8_t> &blank) = nullptr;
    // The write changes the card's own bytes before `first` too (and its
    // step checks them), instead of leaving them.
    bool writesOwnBytes = false;
};

class CardImagesEndToEndTest : public testing_support::BenchPanelTest {
protected:
    void TearDown() override {
        SetImageFileChooser({});
        BenchPanelTest::TearDown();
    }

    QString Output(const QStringList &args) {
        QProcess tool;
        tool.start(binDir + "/vorlix-bench", args);
        EXPECT_TRUE(tool.waitForFinished(10000)) << args.join(' ').toStdString();
        EXPECT_EQ(tool.exitCode(), 0) << args.join(' ').toStdString() << ": "
                                      << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    // A blank card of the type, on the shelf; its name.
    QString CreateBlank(const char *type) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Created (\\S+),")).match(Output({"create", type}));
        EXPECT_TRUE(m.hasMatch());
        return m.captured(1);
    }
    // This card alone in its place; the reader sees it at the next port opening.
    void Alone(const QString &card, const char *place) {
        ClosePort();
        for (const QString &other : m_placed) Bench({"place", other, "shelf"});
        Bench({"remove", "demo-1k"});
        Bench({"place", card, place});
        m_placed = {card};
        OpenPort();
    }
    // The card's memory as the bench exports it (a label's blocks in JSON).
    std::vector<uint8_t> Exported(const QString &card, CardKind kind) {
        const QString file = dir.filePath(QStringLiteral("%1-%2.%3")
                                              .arg(card)
                                              .arg(m_exports++)
                                              .arg(kind == CardKind::Iso15693 ? "json" : "bin"));
        Bench({"export", card, file});
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const cardfiles::LoadedImage loaded =
            cardfiles::loadImage(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                 file.toStdString(), kind);
        EXPECT_TRUE(loaded.image) << cardfiles::englishText(loaded.error);
        return loaded.image ? loaded.image->bytes : std::vector<uint8_t>{};
    }
    void Answer(const QString &path, ImageFormat format, std::size_t offer = 0) {
        SetImageFileChooser([path, format, offer](QWidget *, bool, const QString &, const std::vector<ImageFileFilter> &) {
            return std::optional<ImageFileChoice>(ImageFileChoice{path, offer, format});
        });
    }

    // Reading and writing as an operator does on each panel.
    void ReadClassic(CCardPanel &panel) {
        using namespace ids::mifare_s50;
        const auto &w = kWindows[0];
        panel.Click(kRequest);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
        for (int sector = 0; sector < 16; ++sector) {
            Choose(panel, w.sectorList, sector);
            const auto key = ClassicKeyA(sector);
            panel.SetDlgItemText(w.key, QByteArray(reinterpret_cast<const char *>(key.data()), 6).toHex().toUpper());
            panel.Click(w.read);
            ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone)) << "sector " << sector;
        }
    }
    // The blank card's sectors open with the transport key typed in the
    // first window; the loaded image's own keys are tried first and fail.
    void WriteClassic(CCardPanel &panel) {
        using namespace ids::mifare_s50;
        panel.SetDlgItemText(kWindows[0].key, kTransportKey);
        host.answers = {platform::IDOK}; // the one question for all trailers
        panel.Click(CMifareClassicDlg::kWriteChangedButton);
        ASSERT_EQ(sink.hint, Msg(MsgId::WriteDone));
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_TRUE(host.boxes[0].text.contains("15")) << "the question names the trailers' sectors";
    }
    // The 4K panel reads sectors 0..31 in its first window, 32..39 in its second.
    void ReadClassic4k(CCardPanel &panel) {
        using namespace ids::mifare_s70;
        panel.Click(ids::mifare_classic::kRequest);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
        for (int sector = 0; sector < 40; ++sector) {
            const SectorWindowIds &w = sector < kSmallSectors ? kSmallWindow : kLargeWindow;
            Choose(panel, w.sectorList, sector);
            const auto key = ClassicKeyA(sector);
            panel.SetDlgItemText(w.key, QByteArray(reinterpret_cast<const char *>(key.data()), 6).toHex().toUpper());
            panel.Click(w.read);
            ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone)) << "sector " << sector;
        }
    }
    void WriteClassic4k(CCardPanel &panel) {
        panel.SetDlgItemText(ids::mifare_s70::kSmallWindow.key, kTransportKey);
        host.answers = {platform::IDOK};
        panel.Click(CMifareClassicDlg::kWriteChangedButton);
        ASSERT_EQ(sink.hint, Msg(MsgId::WriteDone));
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_TRUE(host.boxes[0].text.contains("39")) << "the question names the trailers' sectors";
    }
    void ReadUltraLight(CCardPanel &panel) {
        using namespace ids::ultralight;
        panel.Click(kRequestAll);
        panel.Click(kReadCard);
        ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    }
    // The panels that find their card by a request empty their fields
    // then: the card is found before the image is loaded.
    void FindUltraLight(CCardPanel &panel) {
        panel.Click(ids::ultralight::kRequestAll);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    }
    void WriteUltraLight(CCardPanel &panel) {
        using namespace ids::ultralight;
        for (int page = 4; page < 16; ++page) {
            Choose(panel, kPageList, page);
            panel.Click(kWritePage);
            ASSERT_EQ(sink.hint, Msg(MsgId::WriteDone)) << "page " << page;
        }
    }
    void ReadSr176(CCardPanel &panel) {
        using namespace ids::sr176;
        panel.Click(kRequest);
        panel.Click(kRead);
        ASSERT_FALSE(sink.hint.startsWith("Error")) << sink.hint.toStdString();
    }
    void FindSr176(CCardPanel &panel) {
        panel.Click(ids::sr176::kRequest);
        ASSERT_EQ(sink.hint, Msg(MsgId::CardFound));
    }
    // The panels of block and page cards write what changed in one step.
    void WriteChanged(CCardPanel &panel, MsgId outcome) {
        panel.Click(kWriteChangedUnitsButton);
        ASSERT_EQ(sink.hint, Msg(outcome));
    }
    // Nothing there changes for good: the SR176's user blocks, the AT88RF020's
    // pages but the password (which the image leaves unknown: it is never
    // read), the TRH1064's pages with its configuration byte 00h. No question.
    void WriteUnasked(CCardPanel &panel) {
        WriteChanged(panel, MsgId::WriteDone);
        EXPECT_TRUE(host.boxes.empty());
    }
    void ReadLabel(CCardPanel &panel) {
        using namespace ids::iso15693;
        panel.Click(kInventory);
        panel.Click(kRead);
        ASSERT_FALSE(sink.hint.startsWith("Error")) << sink.hint.toStdString();
    }
    void FindLabel(CCardPanel &panel) {
        panel.Click(ids::iso15693::kInventory);
        ASSERT_EQ(sink.hint, Msg(MsgId::InventoryDone));
    }
    void WriteLabel(CCardPanel &panel) {
        panel.Click(ids::iso15693::kWrite);
        ASSERT_FALSE(sink.hint.startsWith("Error")) << sink.hint.toStdString();
    }
    void FindSrix4k(CCardPanel &panel) {
        panel.Click(ids::srix4k::kRequest);
        ASSERT_EQ(sink.hint, Msg(MsgId::CardFound));
    }
    void ReadSrix4k(CCardPanel &panel) {
        FindSrix4k(panel);
        panel.Click(ids::srix4k::kRead);
        ASSERT_FALSE(sink.hint.startsWith("Error")) << sink.hint.toStdString();
    }
    // Blocks 0..4 only clear bits and 5 and 6 only count down: both asked
    // about first, and the card holds other than the image there, which
    // the outcome says. The system block changed (the blank card's chip ID
    // is its own): its question names the lock register, whose bits all 1
    // protect nothing.
    void WriteSrix4k(CCardPanel &panel) {
        host.answers = {platform::IDOK, platform::IDOK};
        WriteChanged(panel, MsgId::CardHoldsOtherThanTyped);
        ASSERT_EQ(host.boxes.size(), 2u);
        EXPECT_EQ(host.boxes[0].text, Msg(MsgId::OneWayBlocksQuestion).arg("0, 1, 2, 3, 4, 5, 6"));
        EXPECT_EQ(host.boxes[1].text, Msg(MsgId::SystemBlockQuestion).arg("FF").arg(Msg(MsgId::NoBlocks)));
        // A bit of an OTP block stays 1 only where the card and the image
        // both had it; a counter (least significant byte first) takes the
        // image's value only when it is lower.
        const std::vector<uint8_t> card = Exported(m_placed.front(), CardKind::Srix4k);
        for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(card[i], m_blankBefore[i] & m_source[i]) << "byte " << i;
        auto value = [](const std::vector<uint8_t> &b, std::size_t at) {
            return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
        };
        for (std::size_t at : {20u, 24u})
            EXPECT_EQ(value(card, at), std::min(value(m_blankBefore, at), value(m_source, at))) << "counter at " << at;
    }
    void FindSrf(CCardPanel &panel) {
        panel.Click(ids::srf55vp::kInventory);
        ASSERT_EQ(sink.hint, Msg(MsgId::InventoryDone));
    }
    void ReadSrf(CCardPanel &panel) {
        FindSrf(panel);
        panel.Click(ids::srf55vp::kRead);
        ASSERT_EQ(sink.hint, Msg(MsgId::SrfRead));
    }
    // The label's first three blocks hold its UID and the maker's data,
    // locked at the factory: the write leaves them and says so.
    void WriteSrf(CCardPanel &panel) {
        panel.Click(ids::srf55vp::kWrite);
        const int last = static_cast<int>(panel.CardMemories().front().memory->size() / 8) - 1;
        ASSERT_EQ(sink.hint, "Error: " + PartialWriteText(HexRangeText(3, last, 2),
                                                          Msg(MsgId::SrfBlocksLocked).arg("00h-02h")));
    }
    void FindAt88rf020(CCardPanel &panel) {
        using namespace ids::at88rf020;
        panel.Click(kReqB);
        ASSERT_EQ(sink.hint, Msg(MsgId::CardFound));
        panel.SetDlgItemText(kPassword, kAt88rf020Password);
        panel.Click(kCheck);
        ASSERT_EQ(sink.hint, Msg(MsgId::Authenticated));
    }
    void ReadAt88rf020(CCardPanel &panel) {
        FindAt88rf020(panel);
        if (HasFatalFailure()) return;
        panel.Click(ids::at88rf020::kReadCard);
        ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    }
    void FindTrh1064(CCardPanel &panel) {
        panel.Click(ids::trh1064::kSearchCard);
        ASSERT_EQ(sink.hint, Msg(MsgId::CardFound));
    }
    void ReadTrh1064(CCardPanel &panel) {
        using namespace ids::trh1064;
        FindTrh1064(panel);
        for (int page = 0; page < 4; ++page) {
            Choose(panel, kPageList, page);
            panel.Click(kRead);
            ASSERT_EQ(sink.hint, Msg(MsgId::Ok)) << "page " << page;
        }
    }
    void ResetAt1608(CCardPanel &panel) {
        panel.Click(ids::at1608::kReset);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    }
    void ReadAt1608Config(CCardPanel &panel) {
        using namespace ids::at1608;
        panel.SetDlgItemText(kSecureCode, kAt1608Code);
        panel.Click(kReadConfig);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    }
    void ReadAt1608(CCardPanel &panel) {
        using namespace ids::at1608;
        ResetAt1608(panel);
        if (HasFatalFailure()) return;
        ReadAt1608Config(panel);
        if (HasFatalFailure()) return;
        UserZone0(panel, kReadUser);
    }
    // User zone 0 behind set 7 (every zone's set on the blank card), its
    // write password typed, then the button.
    void UserZone0(CCardPanel &panel, int button) {
        using namespace ids::at1608;
        panel.SetDlgItemText(kPassword, kAt1608Code);
        Choose(panel, kPasswordSetList, 7);
        Choose(panel, kZoneList, 0);
        panel.Click(button);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    }
    // The maker's bytes of the configuration zone cannot be written: the
    // card's zone is read first, so that the image changes only the others.
    void FindAt1608Config(CCardPanel &panel) {
        ResetAt1608(panel);
        if (HasFatalFailure()) return;
        ReadAt1608Config(panel);
    }
    void WriteAt1608Config(CCardPanel &panel) {
        panel.SetDlgItemText(ids::at1608::kSecureCode, kAt1608Code);
        panel.Click(ids::at1608::kWriteConfig);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    }
    void WriteAt1608User(CCardPanel &panel) { UserZone0(panel, ids::at1608::kWriteUser); }
    void ReadAt24(CCardPanel &panel) {
        panel.Click(ids::at24::kReadCard);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    }
    void WriteAt24(CCardPanel &panel) {
        panel.Click(ids::at24::kWriteCard);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    }

    std::vector<RoundTrip> Cases() {
        auto s50 = [] { return std::unique_ptr<CCardPanel>(new CMifareS50Dlg); };
        auto s70 = [] { return std::unique_ptr<CCardPanel>(new CMifareS70Dlg); };
        auto ultraLight = [] { return std::unique_ptr<CCardPanel>(new CUltraLightDlg); };
        auto sr176 = [] { return std::unique_ptr<CCardPanel>(new CSr176Dlg); };
        auto sli = [] { return std::unique_ptr<CCardPanel>(new CIso15693Dlg(true)); };
        auto tagIt = [] { return std::unique_ptr<CCardPanel>(new CIso15693Dlg(false)); };
        auto srix4k = [] { return std::unique_ptr<CCardPanel>(new CSrix4kDlg); };
        auto srf02 = [] { return std::unique_ptr<CCardPanel>(new CSrf55vpDlg(false)); };
        auto at24c02 = [] { return std::unique_ptr<CCardPanel>(new CAt24Dlg(14)); };
        auto srf10 = [] { return std::unique_ptr<CCardPanel>(new CSrf55vpDlg(true)); };
        auto at88rf020 = [] { return std::unique_ptr<CCardPanel>(new CAt88rf020Dlg); };
        auto trh1064 = [] { return std::unique_ptr<CCardPanel>(new CTrh1064Dlg); };
        auto at1608 = [] { return std::unique_ptr<CCardPanel>(new CAt1608Dlg); };
        using T = CardImagesEndToEndTest;
        // Block 0 of a Classic card, the UID pages of an UltraLight and the
        // UID blocks of an SR176 are the card's own: they are not compared.
        return {
            {"1K raw", "mifare-1k", "field", ClassicSource, ImageFormat::Raw, "mfd", s50, &T::ReadClassic, nullptr, &T::WriteClassic, 16, 1024},
            {"1K eml", "mifare-1k", "field", ClassicSource, ImageFormat::Eml, "eml", s50, &T::ReadClassic, nullptr, &T::WriteClassic, 16, 1024},
            {"1K mct", "mifare-1k", "field", ClassicSource, ImageFormat::Mct, "mct", s50, &T::ReadClassic, nullptr, &T::WriteClassic, 16, 1024},
            {"1K json", "mifare-1k", "field", ClassicSource, ImageFormat::Json, "json", s50, &T::ReadClassic, nullptr, &T::WriteClassic, 16, 1024},
            {"4K raw", "mifare-4k", "field", Classic4kSource, ImageFormat::Raw, "bin", s70, &T::ReadClassic4k, nullptr, &T::WriteClassic4k, 16, 4096},
            {"4K json", "mifare-4k", "field", Classic4kSource, ImageFormat::Json, "json", s70, &T::ReadClassic4k, nullptr, &T::WriteClassic4k, 16, 4096},
            {"UltraLight raw", "ultralight", "field", UltraLightSource, ImageFormat::Raw, "bin", ultraLight, &T::ReadUltraLight, &T::FindUltraLight, &T::WriteUltraLight, 16, 64},
            {"UltraLight json", "ultralight", "field", UltraLightSource, ImageFormat::Json, "json", ultraLight, &T::ReadUltraLight, &T::FindUltraLight, &T::WriteUltraLight, 16, 64},
            {"SR176 raw", "sr176", "field", Sr176Source, ImageFormat::Raw, "bin", sr176, &T::ReadSr176, &T::FindSr176, &T::WriteUnasked, 8, 30},
            {"SR176 json", "sr176", "field", Sr176Source, ImageFormat::Json, "json", sr176, &T::ReadSr176, &T::FindSr176, &T::WriteUnasked, 8, 30},
            {"SRIX4K raw", "srix4k", "field", Srix4kSource, ImageFormat::Raw, "bin", srix4k, &T::ReadSrix4k, &T::FindSrix4k, &T::WriteSrix4k, 28, 512, 0, nullptr, true},
            {"SRIX4K json", "srix4k", "field", Srix4kSource, ImageFormat::Json, "json", srix4k, &T::ReadSrix4k, &T::FindSrix4k, &T::WriteSrix4k, 28, 512, 0, nullptr, true},
            {"I.CODE SLI json", "icode-sli", "field", SliSource, ImageFormat::Json, "json", sli, &T::ReadLabel, &T::FindLabel, &T::WriteLabel, 0, 112},
            {"Tag-it json", "tag-it", "field", TagItSource, ImageFormat::Json, "json", tagIt, &T::ReadLabel, &T::FindLabel, &T::WriteLabel, 0, 256},
            {"SRF55V02P json", "srf55v02p", "field", Srf55v02pSource, ImageFormat::Json, "json", srf02, &T::ReadSrf, &T::FindSrf, &T::WriteSrf, 24, 256},
            {"AT24C02 raw", "at24c02", "contact", At24c02Source, ImageFormat::Raw, "bin", at24c02, &T::ReadAt24, nullptr, &T::WriteAt24, 0, 256},
            {"SRF55V10P json", "srf55v10p", "field", Srf55v10pSource, ImageFormat::Json, "json", srf10, &T::ReadSrf, &T::FindSrf, &T::WriteSrf, 24, 1024},
            // Page 0 (PUPI, lock bytes) is the card's own.
            {"AT88RF020 raw", "at88rf020", "field", At88rf020Source, ImageFormat::Raw, "bin", at88rf020, &T::ReadAt88rf020, &T::FindAt88rf020, &T::WriteUnasked, 8, 256},
            {"TRH1064 raw", "trh1064", "field", Trh1064Source, ImageFormat::Raw, "bin", trh1064, &T::ReadTrh1064, &T::FindTrh1064, &T::WriteUnasked, 0, 64},
            // The card's record: the configuration zone, then user zone 0 at 128.
            {"AT88SC1608 user zone raw", "at88sc1608", "contact", At1608Source, ImageFormat::Raw, "bin", at1608, &T::ReadAt1608, &T::ResetAt1608, &T::WriteAt1608User, 128, 384, 0, At1608FromBlank},
            {"AT88SC1608 configuration zone raw", "at88sc1608", "contact", At1608Source, ImageFormat::Raw, "bin", at1608, &T::ReadAt1608, &T::FindAt1608Config, &T::WriteAt1608Config, 16, 128, 1, At1608FromBlank},
        };
    }

    QStringList m_placed;
    int m_exports = 0, m_cases = 0;
    std::vector<uint8_t> m_blankBefore, m_source; // the case's blank card before the write, and its source image
};

TEST_F(CardImagesEndToEndTest, SavedLoadedAndWrittenToABlankCardTheCardsHoldTheSame) {
    for (const RoundTrip &c : Cases()) {
        SCOPED_TRACE(c.name);
        ClosePort();
        Bench({"reset"});
        m_placed.clear();
        CardImage sourceImage = c.source();
        const QString blank = CreateBlank(c.type);
        const std::vector<uint8_t> blankBefore = Exported(blank, sourceImage.kind);
        if (c.fromBlank) c.fromBlank(sourceImage, blankBefore);
        m_blankBefore = blankBefore;
        m_source = sourceImage.bytes;
        const QString source = QStringLiteral("source-%1").arg(++m_cases);
        const QString sourceFile =
            dir.filePath(source + (sourceImage.kind == CardKind::Iso15693 ? ".json" : ".bin"));
        {
            QFile f(sourceFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const ImageFormat sourceFormat = sourceImage.kind == CardKind::Iso15693 ? ImageFormat::Json : ImageFormat::Raw;
            f.write(QByteArray::fromStdString(cardfiles::saveImage(sourceImage, sourceFormat)));
        }
        Bench({"import", sourceFile, "--type", c.type, "--name", source, "shelf"});

        // Read on its panel and saved.
        Alone(source, c.place);
        std::unique_ptr<CCardPanel> reader = c.make();
        ASSERT_TRUE(reader->Create(testing_support::TestContext()));
        (this->*c.read)(*reader);
        if (HasFatalFailure()) return;
        const QString saved = dir.filePath(QStringLiteral("saved-%1.%2").arg(m_cases).arg(c.extension));
        Answer(saved, c.format, c.offer);
        reader->Click(CCardPanel::kSaveImageButton);
        ASSERT_TRUE(QFile::exists(saved)) << sink.hint.toStdString();

        // Loaded into a fresh panel over the blank card: nothing is written yet.
        Alone(blank, c.place);
        host.clear();
        std::unique_ptr<CCardPanel> writer = c.make();
        ASSERT_TRUE(writer->Create(testing_support::TestContext()));
        if (c.find) (this->*c.find)(*writer);
        if (HasFatalFailure()) return;
        writer->Click(CCardPanel::kLoadImageButton);
        ASSERT_TRUE(host.boxes.empty()) << host.boxes.front().text.toStdString();
        for (const NamedCardMemory &m : writer->CardMemories())
            if (m.name == writer->ImageOffers()[c.offer].memory) {
                EXPECT_TRUE(m.memory->hasChanges()) << m.name;
            }
        EXPECT_EQ(Exported(blank, sourceImage.kind), blankBefore) << "a load never writes the card";

        (this->*c.write)(*writer);
        if (HasFatalFailure()) return;
        const std::vector<uint8_t> read = Exported(source, sourceImage.kind), written = Exported(blank, sourceImage.kind);
        ASSERT_EQ(read.size(), written.size());
        for (std::size_t i = c.first; i < c.end; ++i)
            ASSERT_EQ(written[i], read[i]) << "byte " << i;
        // The card's own bytes before them (block 0 of a Classic card) stay.
        for (std::size_t i = 0; i < c.first && !c.writesOwnBytes; ++i)
            ASSERT_EQ(written[i], blankBefore[i]) << "byte " << i;
        host.clear();
    }
}

// A file of the wrong size, shape or kind is refused with a box that says
// where and what was expected, and the panel's memory stays exactly as it
// was: its bytes, what it knew and what the operator had changed.
TEST_F(CardImagesEndToEndTest, RefusedFilesLeaveThePanelAsItWas) {
    using namespace ids::mifare_s50;
    OpenPort();
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    dlg.Click(kRequest);
    dlg.SetDlgItemText(kWindows[0].key, kTransportKey);
    Choose(dlg, kWindows[0].sectorList, 1);
    dlg.Click(kWindows[0].read);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    dlg.SetDlgItemText(kWindows[0].dataRows[1], "C0FFEE");
    const CCardMemory &memory = *dlg.CardMemories().front().memory;
    const CCardMemory before = memory;
    const auto changedBefore = memory.changedRanges();

    std::string badEml;
    for (int line = 1; line <= 64; ++line)
        badEml += (line == 3 ? std::string("0000G000000000000000000000000000") : std::string(32, '0')) + "\n";
    std::string sectorBeyond = "+Sector: 40\n"; // a 4K card's sectors are 0..39
    for (int line = 0; line < 4; ++line) sectorBeyond += std::string(32, '0') + "\n";
    const struct {
        const char *file;
        std::string content;
        std::vector<QString> named; // what the box must say
    } cases[] = {
        {"short.bin", std::string(1000, '\0'), {"1000", "1024"}},
        {"four-k.mfd", std::string(4096, '\0'), {"4096", "1024"}},
        {"ultralight.json", cardfiles::saveImage(UltraLightSource(), ImageFormat::Json), {"UltraLight", "Mifare Classic"}},
        {"digit.eml", badEml, {QString::fromUtf8("第 3 行"), QString::fromUtf8("第 5 列")}},
        {"sector.mct", sectorBeyond, {QString::fromUtf8("第 1 行"), QString::fromUtf8("扇区 40")}},
        {"broken.json", "{\"FileType\": \"mfc v2\", \"blocks\": {\"0\": ", {QString::fromUtf8("偏移"), "JSON"}},
        {"empty.bin", "", {QString::fromUtf8("空")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content.data(), static_cast<qint64>(c.content.size()));
        }
        host.clear();
        Answer(path, ImageFormat::Raw);
        dlg.Click(CCardPanel::kLoadImageButton);
        ASSERT_EQ(host.boxes.size(), 1u);
        const QString &text = host.boxes[0].text;
        EXPECT_TRUE(text.contains(c.file)) << text.toStdString();
        for (const QString &word : c.named) EXPECT_TRUE(text.contains(word)) << text.toStdString();
        EXPECT_TRUE(sink.hint.startsWith("Error: ")) << sink.hint.toStdString();
        EXPECT_EQ(memory.image(), before.image());
        EXPECT_EQ(memory.knownMask(), before.knownMask());
        EXPECT_EQ(memory.changedRanges(), changedBefore);
    }
}

// An SRF55V02P label refuses writes of the blocks it keeps locked: the three
// the maker locked and one whose lock bit is set. The write of a loaded
// image writes every other block, leaves these as the label holds them,
// and says which were not written and why; they stay changed on the panel.
TEST_F(CardImagesEndToEndTest, AnSrfImageIsWrittenWhereTheLabelTakesIt) {
    using namespace ids::srf55vp;
    CardImage target = Srf55v02pSource();
    target.locked[9] = true;
    const QString targetFile = dir.filePath("target.json");
    {
        QFile f(targetFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(cardfiles::saveImage(target, ImageFormat::Json)));
    }
    ClosePort();
    Bench({"reset"});
    Bench({"import", targetFile, "--type", "srf55v02p", "--name", "target", "shelf"});
    const std::vector<uint8_t> before = Exported("target", CardKind::Iso15693);
    CardImage loaded = target;
    for (uint8_t &b : loaded.bytes) b = static_cast<uint8_t>(~b);
    loaded.locked.assign(loaded.locked.size(), false);
    const QString loadedFile = dir.filePath("loaded.json");
    {
        QFile f(loadedFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(cardfiles::saveImage(loaded, ImageFormat::Json)));
    }

    Alone("target", "field");
    CSrf55vpDlg dlg(false);
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    ReadSrf(dlg);
    if (HasFatalFailure()) return;
    Answer(loadedFile, ImageFormat::Json);
    dlg.Click(CCardPanel::kLoadImageButton);
    ASSERT_TRUE(host.boxes.empty());
    dlg.Click(kWrite);
    EXPECT_EQ(sink.hint, "Error: " + PartialWriteText("03h-08h, 0Ah-1Fh", Msg(MsgId::SrfBlocksLocked).arg("00h-02h, 09h")));

    const std::vector<uint8_t> after = Exported("target", CardKind::Iso15693);
    const CCardMemory &memory = *dlg.CardMemories().front().memory;
    for (std::size_t block = 0; block < 32; ++block) {
        const bool refused = block < 3 || block == 9;
        bool changed = false;
        for (std::size_t i = block * 8; i < block * 8 + 8; ++i) {
            EXPECT_EQ(after[i], refused ? before[i] : loaded.bytes[i]) << "byte " << i;
            changed = changed || memory.changed(i);
        }
        EXPECT_EQ(changed, refused) << "block " << block;
    }
}

// The AT88SC1608 panel saves and loads each zone as an image of its own:
// the dialog's filter chooses the zone, and a user zone is no
// configuration zone.
TEST_F(CardImagesEndToEndTest, EachZoneOfTheAt88sc1608IsAnImageOfItsOwn) {
    CAt1608Dlg reader;
    ASSERT_TRUE(reader.Create(testing_support::TestContext()));
    std::map<std::string, CCardMemory *> zones;
    for (const NamedCardMemory &m : reader.CardMemories()) zones[m.name] = m.memory;
    ASSERT_EQ(zones.count("user-zone"), 1u);
    ASSERT_EQ(zones.count("configuration-zone"), 1u);
    std::vector<uint8_t> user(zones["user-zone"]->size());
    for (std::size_t i = 0; i < user.size(); ++i) user[i] = Pattern(i);
    zones["user-zone"]->setRead(0, user);
    zones["configuration-zone"]->setRead(0, std::vector<uint8_t>(zones["configuration-zone"]->size(), 0x3C));

    const std::vector<ImageOffer> offers = reader.ImageOffers();
    auto offerOf = [&offers](const char *memory) {
        for (std::size_t i = 0; i < offers.size(); ++i)
            if (offers[i].memory == memory) return i;
        return offers.size();
    };
    const std::size_t userOffer = offerOf("user-zone"), configOffer = offerOf("configuration-zone");
    ASSERT_LT(userOffer, offers.size());
    ASSERT_LT(configOffer, offers.size());
    const QString path = dir.filePath("user-zone.bin");
    ASSERT_TRUE(SaveCardImageTo(reader, {path, userOffer, ImageFormat::Raw}));

    CAt1608Dlg fresh;
    ASSERT_TRUE(fresh.Create(testing_support::TestContext()));
    std::map<std::string, CCardMemory *> freshZones;
    for (const NamedCardMemory &m : fresh.CardMemories()) freshZones[m.name] = m.memory;
    const CCardMemory configBefore = *freshZones["configuration-zone"];
    EXPECT_FALSE(LoadCardImageFrom(fresh, {path, configOffer, std::nullopt}));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.boxes[0].text.contains(QString::number(user.size()))) << host.boxes[0].text.toStdString();
    EXPECT_EQ(freshZones["configuration-zone"]->image(), configBefore.image());
    EXPECT_EQ(freshZones["configuration-zone"]->knownMask(), configBefore.knownMask());

    ASSERT_TRUE(LoadCardImageFrom(fresh, {path, userOffer, std::nullopt}));
    EXPECT_EQ(freshZones["user-zone"]->image(), user);
    EXPECT_FALSE(freshZones["configuration-zone"]->hasChanges());
}

// The write of a loaded Classic image sends nothing at all when a trailer's
// access bits disagree with their inverted copies, when a changed block is
// not wholly known (a key the file does not hold), or when the operator
// declines the question about the trailers.
TEST_F(CardImagesEndToEndTest, ClassicWriteOfALoadedImageIsRefusedBeforeAnyCall) {
    CardImage inconsistent = ClassicSource();
    inconsistent.bytes[7 * 16 + 8] = 0x81; // sector 1: C2 of block 0 set in byte 8, yet byte 6 keeps its inverted copy set too
    CardImage keyless = ClassicSource();
    for (std::size_t i = 0; i < 6; ++i) keyless.known[11 * 16 + i] = false; // sector 2's key A
    const struct {
        const char *file;
        CardImage image;
        int answer;
        QString named;
    } cases[] = {
        {"inconsistent.mct", inconsistent, platform::IDOK, Msg(MsgId::ImageAccessInconsistent).arg(1)},
        {"keyless.mct", keyless, platform::IDOK, Msg(MsgId::ImageBlockUnknown).arg(11)},
        {"declined.mct", ClassicSource(), platform::IDCANCEL, Msg(MsgId::TrailersQuestion).section("%1", 0, 0)},
    };
    OpenPort();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        CMifareS50Dlg dlg;
        ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
        const QString path = dir.filePath(c.file);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString(cardfiles::saveImage(c.image, ImageFormat::Mct)));
        }
        Answer(path, ImageFormat::Mct);
        dlg.Click(CCardPanel::kLoadImageButton);
        ASSERT_TRUE(sink.hint.contains(c.file)) << sink.hint.toStdString();
        host.clear();
        sink.log.clear();
        host.answers = {c.answer};
        dlg.SetDlgItemText(ids::mifare_s50::kWindows[0].key, kTransportKey);
        dlg.Click(CMifareClassicDlg::kWriteChangedButton);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_TRUE(host.boxes[0].text.startsWith(c.named)) << host.boxes[0].text.toStdString();
        EXPECT_TRUE(sink.log.empty()) << sink.logNames().join(' ').toStdString();
        EXPECT_TRUE(dlg.CardMemories().front().memory->hasChanges()) << "nothing counts as written";
    }
}

} // namespace
