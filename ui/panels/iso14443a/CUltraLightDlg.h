// CUltraLightDlg: the Mifare UltraLight panel (card type 0, template 143):
// the 16 pages of 4 bytes, find card, read all pages, write one page, halt.
// There is no authentication and no card-selected state: reading and
// writing rely on the operator having found the card first.
#pragma once

#include "ui/panels/iso14443a/T143_UltraLightIds.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CMemoryFields.h"
#include "ui/shell/ReaderSequences.h"

class CUltraLightDlg : public CCardPanel {
    Q_OBJECT
public:
    static constexpr int kTemplateId = ids::ultralight::kTemplate;
    explicit CUltraLightDlg(QWidget *parent = nullptr);

    // The sixteen pages.
    std::vector<NamedCardMemory> CardMemories() override { return {{"card", &m_memory}}; }
    // Raw pages and the JSON image.
    std::vector<ImageOffer> ImageOffers() const override {
        using cardfiles::ImageFormat;
        return {ImageOfferOf("card", cardfiles::CardKind::UltraLight, {ImageFormat::Raw, ImageFormat::Json})};
    }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void ColourLockedPages();
    void FindCard(reader::Request request, int attempts);
    void ClearPages();
    void OnReadCard();
    bool ReadAndShowPages(DeviceOp &op, int read);
    void BindPageFields();
    void OnWritePage();

    CCardMemory m_memory;   // the pages, four bytes each; the page fields show it
    CMemoryFields m_fields{m_memory};
};
