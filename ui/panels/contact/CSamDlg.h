// CSamDlg: the panel of the reader's SAM slot (card type 11, templates 140,
// 141 and 142 by screen width). Reset starts the SAM interface at the
// chosen baud rate and shows the SAM's answer to reset; Send sends the
// command typed in hex, kept in samcosbooks.j like the CPU card panel's.
// The DES calculator runs in the driver library on this computer, so it
// needs no reader.
#pragma once

#include "ui/panels/contact/SamIds.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CosConsole.h"

class CSamDlg : public CCardPanel {
    Q_OBJECT
public:
    static constexpr const char *kHistoryFile = "samcosbooks.j";

    // templateId: 140, 141 or 142, as the screen's width chose.
    explicit CSamDlg(int templateId, QWidget *parent = nullptr);

    CosConsole &Console() { return m_console; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    enum class Direction { Encrypt, Decrypt };

    void OnReset();
    void OnDes(Direction direction);

    CosConsole m_console;
};
