// CMifareProDlg: the panel of the contactless CPU cards that speak ISO
// 14443-4 (card types 6 Mifare Pro(X), 7 type B smart card and 24 DESFire;
// templates 136, 138, 139 by screen width). It activates the card, showing
// its CSN or PUPI and the rest of the answer, and sends COS commands typed
// in hex, listing the answers.
#pragma once

#include "ui/panels/iso14443_4/T136_MifareProIds.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CosConsole.h"

class DeviceOp;

class CMifareProDlg : public CCardPanel {
    Q_OBJECT
public:
    // cardCode: 6, 7 or 24 (another code is served as 6 would be, minus its
    // extra buttons); templateId: one of the panel's three sizes.
    explicit CMifareProDlg(int cardCode, int templateId = ids::mifare_pro::kTemplate, QWidget *parent = nullptr);

    int CardCode() const { return m_cardCode; }
    // The commands sent, kept in "cosbooks.j" beside the program for all three codes.
    const CCommandHistory &History() const { return m_console.History(); }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    bool IsMifarePro() const;
    bool IsTypeB() const;
    bool IsDesfire() const;
    void ShowControlsForCard();
    void EmptyResetFields();
    void OnReset();
    bool ResetTypeA(DeviceOp &op);
    bool ResetTypeB(DeviceOp &op);
    void ShowTypeAAnswer(const QByteArray &answer, int serialLength);
    void OnResetIdle();
    void OnDeselect();
    void OnSend();

    int m_cardCode;
    CosConsole m_console;
};
