// CUltraLightDlg: the Mifare UltraLight panel (card type 0, template 143):
// the 16 pages of 4 bytes, find card, read all pages, write one page, halt.
// There is no authentication and no card-selected state: reading and
// writing rely on the operator having found the card first.
#pragma once

#include "ui/shell/CCardPanel.h"

class DeviceOp;

class CUltraLightDlg : public CCardPanel {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 143;
    explicit CUltraLightDlg(QWidget *parent = nullptr);

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void ApplyCaptions();
    void ColourLockedPages();
    void FindCard(unsigned char requestMode, int attempts);
    bool TryFindCardOnce(DeviceOp &op, unsigned char requestMode, bool resetField,
                         unsigned char *serial, unsigned char &length);
    void ClearPages();
    void OnHalt();
    void OnReadCard();
    bool ReadAndShowPages(int read);
    void ShowPages(int read, const unsigned char *data);
    void OnWritePage();
    QByteArray ComposePageToWrite(int page) const;
};
