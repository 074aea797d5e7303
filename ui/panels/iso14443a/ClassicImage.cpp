#include "ui/panels/iso14443a/ClassicImage.h"

#include "cardfacts/ClassicAccess.h"
#include "cardfacts/ClassicLayout.h"
#include "cardfiles/CardImage.h"
#include "cardfiles/KeyFiles.h"
#include "platform/Host.h"
#include "ui/panels/iso14443a/CMifareClassicDlg.h"
#include "ui/panels/iso14443a/MifareLogic.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CardMemoryBytes.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/PartialWrite.h"
#include "ui/shell/ShellContext.h"


#include <algorithm>

namespace classic_image {

WritePlan PlanWrite(const CCardMemory &memory) {
    WritePlan plan;
    const cardfacts::ClassicLayout layout(static_cast<int>(memory.size() / mifare::kBlockSize));
    for (int sector = 0; sector < layout.sectorCount(); ++sector) {
        SectorWrite write{sector, {}, false};
        for (int block = layout.firstBlock(sector); block <= layout.trailerOf(sector); ++block) {
            if (block == 0) continue;
            const std::size_t offset = static_cast<std::size_t>(block) * mifare::kBlockSize;
            bool changed = false, known = true;
            for (std::size_t i = offset; i < offset + mifare::kBlockSize; ++i) {
                changed = changed || memory.changed(i);
                known = known && memory.known(i);
            }
            if (!changed) continue;
            if (!known && !plan.unknownBlock) plan.unknownBlock = block;
            if (layout.isTrailer(block)) {
                write.trailer = true;
                if (known && !mifare::AccessBitsConsistent(MemoryBytes(memory, offset, mifare::kBlockSize)) &&
                    !plan.inconsistentSector)
                    plan.inconsistentSector = sector;
            }
            write.blocks.push_back(block);
        }
        if (!write.blocks.empty()) plan.sectors.push_back(std::move(write));
    }
    return plan;
}

} // namespace classic_image

// ---------------------------------------------------------------- the panel's images

std::vector<ImageOffer> CMifareClassicDlg::ImageOffers() const {
    using cardfiles::ImageFormat;
    return {ImageOfferOf("card", cardfiles::CardKind::Classic,
                         {ImageFormat::Raw, ImageFormat::Eml, ImageFormat::Mct, ImageFormat::Json})};
}

// The trailers hold the keys that opened their sectors (a key cannot be
// read back), and the image the serial number the card answered with.
void CMifareClassicDlg::DescribeImage(const ImageOffer &, cardfiles::CardImage &image) const {
    // A trailer read from the card shows key A as zeros, and key B too where
    // the access bits keep it secret: those bytes are not the keys.
    const cardfacts::ClassicLayout layout(static_cast<int>(image.bytes.size() / mifare::kBlockSize));
    for (int sector = 0; sector < layout.sectorCount(); ++sector) {
        const std::size_t trailer = static_cast<std::size_t>(layout.trailerOf(sector)) * mifare::kBlockSize;
        auto forget = [&](std::size_t offset) {
            std::fill_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(offset), mifare::kKeySize, 0);
            std::fill_n(image.known.begin() + static_cast<std::ptrdiff_t>(offset), mifare::kKeySize, false);
        };
        forget(trailer);
        const std::size_t access = trailer + mifare::kKeySize;
        const bool accessKnown = image.known[access] && image.known[access + 1] && image.known[access + 2];
        const auto conditions = cardfacts::AccessConditions::decode(&image.bytes[access]);
        if (!accessKnown || !conditions || !conditions->keyBReadable())
            forget(trailer + mifare::kKeySize + mifare::kAccessBitsSize);
    }
    cardfiles::applyKeyMap(image, m_knownKeys);
    if (m_bCardSelected) {
        const QByteArray serial = Hex(ids::mifare_classic::kSerial)->GetBytes();
        image.uid.assign(serial.begin(), serial.end());
    }
}

// The keys of a loaded image open its sectors as far as the panel knows.
void CMifareClassicDlg::TakeImage(const ImageOffer &, const cardfiles::CardImage &image) {
    const cardfiles::KeyMap keys = cardfiles::keyMapOf(image);
    for (std::size_t sector = 0; sector < keys.sectors.size(); ++sector)
        for (bool keyB : {false, true})
            if (const auto &key = keys.key(sector, keyB)) RememberKey(static_cast<int>(sector), keyB, *key);
}

namespace {

} // namespace

// Every changed block but block 0, sector by sector, each sector opened with
// a key known for it (key A, key B, then the key typed in the first window);
// one question for all the trailers, and nothing sent when any block is
// not wholly known or any trailer's access bits are inconsistent.
void CMifareClassicDlg::OnWriteChangedBlocks() {
    using namespace mifare;
    const classic_image::WritePlan plan = classic_image::PlanWrite(m_memory);
    if (plan.unknownBlock) return ReportRefusedInput(this, Msg(MsgId::ImageBlockUnknown).arg(*plan.unknownBlock));
    if (plan.inconsistentSector)
        return ReportRefusedInput(this, Msg(MsgId::ImageAccessInconsistent).arg(*plan.inconsistentSector));
    if (plan.sectors.empty()) return ReportErrorText(Msg(MsgId::NoChangedData));
    std::vector<int> trailerSectors;
    for (const auto &s : plan.sectors)
        if (s.trailer) trailerSectors.push_back(s.sector);
    if (!trailerSectors.empty() &&
        platform::MessageBox(this, Msg(MsgId::TrailersQuestion).arg(NumberList(trailerSectors)),
                             QStringLiteral("Warning"), platform::MB_OKCANCEL | platform::MB_ICONWARNING) ==
            platform::IDCANCEL)
        return;

    DeviceOp op(Context());
    if (!op.started()) return;
    std::vector<int> written, unwritten;
    for (const auto &s : plan.sectors) unwritten.insert(unwritten.end(), s.blocks.begin(), s.blocks.end());
    auto stop = [&] {
        if (!written.empty() || !unwritten.empty())
            ReportErrorText(PartialWriteText(NumberList(written), NumberList(unwritten)));
    };

    for (const auto &s : plan.sectors) {
        std::vector<std::pair<unsigned char, QByteArray>> keys;
        for (bool keyB : {false, true})
            if (const auto &key = m_knownKeys.key(static_cast<std::size_t>(s.sector), keyB))
                keys.emplace_back(KeyType(!keyB), QByteArray(reinterpret_cast<const char *>(key->data()), kKeySize));
        const auto &first = m_layout.windows.front();
        if (Hex(first.key)->GetByteCount() == kKeySize)
            keys.emplace_back(KeyType(IsChecked(first.radioKeyA)), Hex(first.key)->GetBytes());
        bool opened = false;
        for (const auto &[type, key] : keys) {
            // A refused key leaves the card waiting for a new selection.
            if (!m_bCardSelected && !FindCard(1)) break;
            if (Authenticate(op, type, s.sector, key)) {
                opened = true;
                break;
            }
        }
        if (!opened) {
            if (keys.empty()) ReportErrorText(Msg(MsgId::ImageNoKey).arg(s.sector));
            return stop();
        }
        for (int block : s.blocks) {
            const std::size_t offset = static_cast<std::size_t>(block) * kBlockSize;
            const QByteArray data = MemoryBytes(m_memory, offset, kBlockSize);
            const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
            if (!KeepSelection(op.call<&CReaderDriver::rf_M1_write>(CallLog::OnSuccess, kDev,
                                                                    static_cast<unsigned char>(block), bytes)))
                return stop();
            SetReadBytes(m_memory, offset, data); // the card holds the block now
            written.push_back(block);
            unwritten.erase(std::find(unwritten.begin(), unwritten.end(), block));
            if (block == s.blocks.back() && s.trailer) {
                // The trailer's keys open the sector from now on.
                for (bool keyB : {false, true}) {
                    cardfiles::Key key{};
                    std::copy_n(bytes + (keyB ? kKeySize + kAccessBitsSize : 0), kKeySize, key.begin());
                    RememberKey(s.sector, keyB, key);
                }
            }
        }
    }
    op.succeed(MsgId::WriteDone);
}
