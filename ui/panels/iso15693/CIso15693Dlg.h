// CIso15693Dlg: the ISO 15693 panel (card types 9 Tag_it and 10 I.CODE
// SLI, template 146). Inventory into four UID slots; the addressed label's
// system information, DSFID and AFI written and locked; the whole memory
// with each block's security status in a paged view; the edited blocks
// written; one block locked.
#pragma once

#include "ui/panels/iso15693/T146_Iso15693Ids.h"
#include "ui/panels/iso15693/Iso15693Logic.h"
#include "ui/panels/iso15693/UidSlots.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/Messages.h"

#include <QByteArray>

class CHexView;
class DeviceOp;
class QScrollBar;

class CIso15693Dlg : public CCardPanel {
    Q_OBJECT
public:
    static constexpr int kTemplateId = ids::iso15693::kTemplate;
    explicit CIso15693Dlg(bool icodeSli, QWidget *parent = nullptr);

    // Whether writes, locks and reads go by the Tag_it rules.
    bool TagItFlag() const { return m_bTagIt; }
    // The label's blocks, as far as read.
    std::vector<NamedCardMemory> CardMemories() override { return {{"blocks", &m_memory}}; }
    // The JSON image of a label; a Tag_it label's takes the size of the image.
    std::vector<ImageOffer> ImageOffers() const override;
    void TakeImage(const ImageOffer &offer, const cardfiles::CardImage &image) override;
    void DescribeImage(const ImageOffer &, cardfiles::CardImage &image) const override {
        image.uid = m_uids.AddressedForImage();
    }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnPaintExtra(QPainter &painter) override;

private:
    CHexView *View() const;
    QScrollBar *PageBar() const;
    const unsigned char *Uid8(const QByteArray &uid) const;
    void OnGetInformation();
    void OnWriteByte(int field, MsgId empty, MsgId done, bool dsfid);
    void OnLock(MsgId done, bool dsfid);
    void OnRead();
    bool ReadRanges(DeviceOp &op, const QByteArray &uid, QByteArray &data, QByteArray &security);
    void OnWrite();
    void OnLockBlock();
    void OnPageChanged(int page);
    void AlignStatusColumn();
    void ShowStatusColumn();

    bool m_bIcodeSli;
    bool m_bTagIt;
    QByteArray m_security;
    UidSlots m_uids;
    CCardMemory m_memory; // the blocks; the memory view shows it
};
