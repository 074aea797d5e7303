// CTestDlg: the raw transceive test panel. It sends any byte string to the
// card in the field, with or without a CRC added by the reader, and lists
// each response as a line of hex text.
#pragma once

#include "ui/shell/CCardPanel.h"

class CTestDlg : public CCardPanel {
    Q_OBJECT
public:
    explicit CTestDlg(QWidget *parent = nullptr);

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void Send();
    void ClearResults();
};
