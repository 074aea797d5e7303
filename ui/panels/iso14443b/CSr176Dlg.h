// CSr176Dlg: the SR176 panel (card type 4, template 144): the chip ID, the
// 16 blocks of 2 bytes read at once, one of blocks 4..14 written, and the
// lock register written after a question; "Write changed blocks" writes
// every changed block of 4..14 at once.
#pragma once

#include "ui/panels/iso14443b/T144_Sr176Ids.h"
#include "ui/panels/iso14443b/CStCardDlg.h"

class CSr176Dlg : public CStCardDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = ids::sr176::kTemplate;
    explicit CSr176Dlg(QWidget *parent = nullptr);
    // Raw blocks and the JSON image.
    std::vector<ImageOffer> ImageOffers() const override {
        using cardfiles::ImageFormat;
        return {ImageOfferOf("card", cardfiles::CardKind::Sr176, {ImageFormat::Raw, ImageFormat::Json})};
    }

    UnitWritten WriteUnit(DeviceOp &op, const MemoryUnit &unit) override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    int BlockField(int block) const override { return ids::sr176::BlockField(block); }
};
