// CAt24Dlg: the panel of the AT24Cxx serial EEPROM memory cards in the
// contact slot (card types 13 to 19, template 150). It reads the whole card
// into a paged hex view and writes back the bytes the operator edited.
#pragma once

#include "ui/panels/contact/T150_At24Ids.h"
#include "ui/panels/contact/At24Logic.h"
#include "ui/panels/contact/HexViewLabels.h"
#include "ui/shell/CCardPanel.h"

class CHexView;
class QScrollBar;

class CAt24Dlg : public CCardPanel {
    Q_OBJECT
public:
    static constexpr int kTemplateId = ids::at24::kTemplate;
    // cardCode: 13 (AT24C01) .. 19 (AT24C64); the panel refuses another code
    // (Create returns false), never taking it for some AT24 card.
    explicit CAt24Dlg(int cardCode, QWidget *parent = nullptr);

    const at24::CardGeometry &Geometry() const { return m_geometry; }
    // The labels the panel draws around the hex view (column and row addresses).
    HexViewLabelLayout LabelLayout() const;
    // The whole card.
    std::vector<NamedCardMemory> CardMemories() override { return {{"card", &m_memory}}; }
    // Raw images of the memory.
    std::vector<ImageOffer> ImageOffers() const override {
        return {ImageOfferOf("card", cardfiles::CardKind::Raw, {cardfiles::ImageFormat::Raw})};
    }

protected:
    bool ServesItsCard() const override;
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnSelChange(int id) override;
    void OnPaintExtra(QPainter &painter) override;

private:
    CHexView *View() const;
    QScrollBar *PageBar() const;
    void SetCardType();
    void LayOut();
    void FitViewToItsFont();
    void PlaceButtonsBelowView();
    void OnReadCard();
    void OnWriteCard();
    void OnPageChange();

    bool m_bKnownCard;
    at24::CardGeometry m_geometry; // empty for a code the panel refuses
    CCardMemory m_memory;          // the whole card; the view shows it
};
