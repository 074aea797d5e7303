// CSrf55vpDlg: the SRF55V02P and SRF55V10P panel (card types 22 and 23,
// template 156). One class serves both labels; the size flag, given at
// construction, says which: 32 or 128 blocks of 8 bytes. An inventory fills
// up to four UID slots; Read fills the paged memory view from the addressed
// label, and Write writes every block between the first and the last one
// edited, each read back and compared; a block the label keeps locked is
// left, and the outcome says so.
#pragma once

#include "ui/panels/iso15693/T156_Srf55vpIds.h"
#include "ui/panels/iso15693/UidSlots.h"
#include "ui/shell/CCardPanel.h"

#include <QByteArray>

class CHexView;
class DeviceOp;
class QScrollBar;

class CSrf55vpDlg : public CCardPanel {
    Q_OBJECT
public:
    static constexpr int kTemplateId = ids::srf55vp::kTemplate;
    static constexpr int kBlockSize = 8;
    static constexpr int kBlocksPerPage = 16;
    // large: the SRF55V10P (128 blocks); otherwise the SRF55V02P (32 blocks).
    explicit CSrf55vpDlg(bool large, QWidget *parent = nullptr);
    // The label's blocks, as far as read.
    std::vector<NamedCardMemory> CardMemories() override { return {{"blocks", &m_memory}}; }
    // The JSON image of a label.
    std::vector<ImageOffer> ImageOffers() const override {
        ImageOffer offer = ImageOfferOf("blocks", cardfiles::CardKind::Iso15693, {cardfiles::ImageFormat::Json});
        offer.imageSize = static_cast<std::size_t>(Blocks() * kBlockSize);
        offer.blockSize = kBlockSize;
        return {offer};
    }
    void DescribeImage(const ImageOffer &, cardfiles::CardImage &image) const override {
        image.uid = m_uids.AddressedForImage();
    }

    int Blocks() const { return m_bLarge ? 128 : 32; }
    int Pages() const { return Blocks() / kBlocksPerPage; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnPaintExtra(QPainter &painter) override;

private:
    CHexView *View() const;
    QScrollBar *PageBar() const;
    void OnRead();
    void OnWrite();
    // The status of the write and its read-back (1: read back otherwise).
    int WriteAndCompare(DeviceOp &op, const QByteArray &uid, int block);
    void OnPageChanged(int page);

    bool m_bLarge;
    UidSlots m_uids;
    CCardMemory m_memory; // the blocks; the memory view shows it
};
