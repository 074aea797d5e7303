// CTrh1064Dlg: the TRH1064 panel (card type 8, template 159): four pages
// (8, 40, 8 and 8 bytes) under an 8-byte serial number and key. The last
// byte of page 0 configures the access rights, which the panel shows in a
// grid of indicators after reading page 0. "Write changed pages" writes
// every changed page at once (after the configuration bits' question when
// page 0 sets any).
#pragma once

#include "ui/panels/iso14443b/T159_Trh1064Ids.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/ChangedUnitsWrite.h"
#include "ui/shell/CMemoryFields.h"
#include "ui/shell/DeviceOp.h"

#include <QByteArray>

#include <optional>

class CTrh1064Dlg : public CCardPanel, public ChangedUnitsWriter {
    Q_OBJECT
public:
    static constexpr int kTemplateId = ids::trh1064::kTemplate;
    explicit CTrh1064Dlg(QWidget *parent = nullptr);

    // The four pages, one after the other.
    std::vector<NamedCardMemory> CardMemories() override { return {{"card", &m_memory}}; }
    // Raw images of the memory.
    std::vector<ImageOffer> ImageOffers() const override {
        return {ImageOfferOf("card", cardfiles::CardKind::Raw, {cardfiles::ImageFormat::Raw})};
    }

    const CCardMemory &UnitMemory() const override { return m_memory; }
    // Pages 0..3.
    std::vector<MemoryUnit> WritableUnits() const override;
    bool ConfirmUnits(const std::vector<MemoryUnit> &units) override;
    MsgId UnknownUnitMessage() const override { return MsgId::ImagePageUnknown; }
    UnitWritten WriteUnit(DeviceOp &op, const MemoryUnit &unit) override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void EmptyPage(int page);
    void ShowAccessRights(unsigned char config);
    void ShowPage(int page, const QByteArray &bytes);
    // The bytes of a page's fields when they hold its whole size; otherwise
    // the message box asking for it, and nothing.
    std::optional<QByteArray> PageData(int page);
    void OnSearchCard();
    void OnAuthenticate();
    void OnRead();
    void OnWrite();
    bool ConfirmConfigBits(int page, const QByteArray &data);
    int LowestControlEdge() const;

    CCardMemory m_memory; // the pages; the page fields show it
    CMemoryFields m_fields{m_memory};
};
