// CAt88rf020Dlg: the AT88RF020 panel (card type 3, templates 132, 133 and
// 134 by screen width): 32 pages of 8 bytes behind an ISO 14443-B request
// answered with a 4-byte PUPI, an 8-byte password check, a lock and a
// counter signed with 6 bytes. Only ReqB activates the card; the other
// buttons act on the card it answered. "Write changed pages" writes every
// changed page the page list offers at once (after the password's
// question when page 3 changed).
#pragma once

#include "ui/panels/iso14443b/T132_At88rf020Ids.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/ChangedUnitsWrite.h"
#include "ui/shell/CMemoryFields.h"
#include "ui/shell/DeviceOp.h"

#include <QByteArray>

#include <optional>

class CAt88rf020Dlg : public CCardPanel, public ChangedUnitsWriter {
    Q_OBJECT
public:
    explicit CAt88rf020Dlg(int templateId = ids::at88rf020::kTemplateOther, QWidget *parent = nullptr);

    // The 32 pages.
    std::vector<NamedCardMemory> CardMemories() override { return {{"card", &m_memory}}; }
    // Raw images of the memory. Page 3, the password, is never read: an
    // image's page 3 is no password the panel knows, and a load leaves it.
    std::vector<ImageOffer> ImageOffers() const override {
        ImageOffer offer = ImageOfferOf("card", cardfiles::CardKind::Raw, {cardfiles::ImageFormat::Raw});
        offer.notLoaded = {{ids::at88rf020::kPasswordPage * ids::at88rf020::kPageSize, ids::at88rf020::kPageSize}};
        return {offer};
    }

    const CCardMemory &UnitMemory() const override { return m_memory; }
    // The pages the page list offers.
    std::vector<MemoryUnit> WritableUnits() const override;
    bool ConfirmUnits(const std::vector<MemoryUnit> &units) override;
    MsgId UnknownUnitMessage() const override { return MsgId::ImagePageUnknown; }
    UnitWritten WriteUnit(DeviceOp &op, const MemoryUnit &unit) override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    // Nothing of these pages is known any more: their fields empty.
    void ForgetPages(const std::vector<int> &pages);
    void ShowPage(int page, const QByteArray &bytes);
    // The field's bytes when it holds exactly size whole bytes; otherwise
    // the message box asking for them, and nothing.
    std::optional<QByteArray> ExactBytes(int field, int size, MsgId askFor);
    bool PageFieldsHoldWholeBytes(int page);
    // rf_at020_read of one page; a failure or an answer that is not 8 bytes
    // is reported under reportName.
    std::optional<QByteArray> ReadPage(DeviceOp &op, int page, const QString &reportName);
    bool RequestOnce(DeviceOp &op);
    void OnReqB();
    void OnCheck();
    void OnLock();
    void OnCount();
    // Lock and Count: the page they change, the field of their argument
    // with its size and the message asking for it, and the outcome.
    struct Change {
        int page;
        int field;
        int size;
        MsgId askFor;
        MsgId done;
        std::optional<MsgId> question = std::nullopt; // asked first when the change is for good
    };
    // The command with the argument, then the page it changed read back.
    void ChangeAndReadBack(const Change &change, bool (*command)(DeviceOp &, const QByteArray &));
    void OnReadCard();
    void OnWriteCard();
    void OnDeselect();

    CCardMemory m_memory; // the pages; the page fields show it
    CMemoryFields m_fields{m_memory};
};
