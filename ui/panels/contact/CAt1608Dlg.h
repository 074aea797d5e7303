// CAt1608Dlg: the AT88SC1608 secure memory card panel (card type 20,
// template 151): reset, fuse read and blow, the host side of the mutual
// authentication, and the configuration zone and user zones behind their
// password sets, in two hex views.
#pragma once

#include "ui/panels/contact/T151_At1608Ids.h"
#include "ui/panels/contact/HexViewLabels.h"
#include "ui/shell/CCardPanel.h"

#include <QByteArray>

#include <optional>

class CHexView;
class DeviceOp;

class CAt1608Dlg : public CCardPanel {
    Q_OBJECT
public:
    static constexpr int kTemplateId = ids::at1608::kTemplate;
    explicit CAt1608Dlg(QWidget *parent = nullptr);

    void LayoutForScreen(int screenWidth) override;
    // The labels drawn around the configuration view and the user view.
    HexViewLabelLayout LabelLayout(int viewId) const;
    // The configuration zone, and the user zone last read (the zone list picks it).
    std::vector<NamedCardMemory> CardMemories() override {
        return {{"configuration-zone", &m_config}, {"user-zone", &m_user}};
    }
    // Each zone as a raw image of its own; the file dialog names the zone.
    std::vector<ImageOffer> ImageOffers() const override {
        using cardfiles::CardKind;
        using cardfiles::ImageFormat;
        ImageOffer user = ImageOfferOf("user-zone", CardKind::Raw, {ImageFormat::Raw});
        user.zone = MsgId::UserZone;
        ImageOffer config = ImageOfferOf("configuration-zone", CardKind::Raw, {ImageFormat::Raw});
        config.zone = MsgId::ConfigurationZone;
        return {user, config};
    }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnPaintExtra(QPainter &painter) override;

private:
    CHexView *View(int id) const;
    void MakeFrames();
    void OnReset();
    void OnReadFuse();
    void OnBlowFuse();
    void OnAuthenticate();
    void OnReadConfig();
    void OnWriteConfig();
    void OnReadUser();
    void OnWriteUser();
    // The bytes of a hex field when it holds at least n, else the error box.
    std::optional<QByteArray> FieldBytes(int id, int n, MsgId message);
    // The password check and AT1608_VerifyPassword of set; false when either fails.
    bool VerifyPassword(DeviceOp &op, int passwordField, int set);
    // The card's cryptogram Ci, from the configuration zone.
    std::optional<QByteArray> ReadCryptogram(DeviceOp &op);
    // The host's half of the mutual authentication: true when the card now
    // holds the cryptogram that follows; else reported.
    bool CardHoldsNextCryptogram(DeviceOp &op, const QByteArray &expected);
    bool WriteEdited(DeviceOp &op, CCardMemory &memory, int zone, int maxLength);
    void ReportUnwritten(int first, int stoppedAt, int last);

    CCardMemory m_config; // shown by the configuration view
    CCardMemory m_user;   // shown by the user view
};
