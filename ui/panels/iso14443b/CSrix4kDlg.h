// CSrix4kDlg: the SRIX4K panel (card type 5, template 145): chip ID, UID,
// the 128 blocks of 4 bytes in a grid the panel creates, shown 64 at a time
// on two tabbed pages, the system block 255 (chip ID, reserved bytes and
// the OTP lock register) read with them, one block written, the lock
// register written after a question, and "Write changed blocks" for all
// changed blocks and the system block at once. The host asks for the
// layout again once it has placed the panel.
#pragma once

#include "ui/panels/iso14443b/T145_Srix4kIds.h"
#include "ui/panels/iso14443b/CStCardDlg.h"
#include "ui/panels/iso14443b/StCardLogic.h"

class CSrix4kDlg : public CStCardDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = ids::srix4k::kTemplate;
    explicit CSrix4kDlg(QWidget *parent = nullptr);
    // Raw blocks and the JSON image: the memory holds the 128 blocks and,
    // after them, the system block, as an image does.
    std::vector<ImageOffer> ImageOffers() const override {
        using cardfiles::ImageFormat;
        return {ImageOfferOf("card", cardfiles::CardKind::Srix4k, {ImageFormat::Raw, ImageFormat::Json})};
    }
    UnitWritten WriteUnit(DeviceOp &op, const MemoryUnit &unit) override;

    void LayoutForScreen(int screenWidth) override;
    // The page on view: 0 for blocks 0..63, 1 for 64..127.
    int CurrentPage() const { return m_nPage; }
    // The grid as laid out now.
    stcard::GridGeometry Geometry() const;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnPaintExtra(QPainter &painter) override;
    // The grid's frame and the page tabs below it.
    QRect PaintedArea() const override;
    void mousePressEvent(QMouseEvent *event) override;
    int BlockField(int block) const override { return ids::srix4k::BlockField(block); }

private:
    void CreateGrid();
    void LayoutGrid();
    void ShowPage(int page);
    void OnReadUid();
    void DrawOutline(QPainter &painter, const stcard::GridGeometry &grid) const;

    int m_nPage = 0;
};
