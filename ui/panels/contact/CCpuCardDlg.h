// CCpuCardDlg: the panel of microprocessor cards in the contact slot (card
// type 12, template 148). Reset shows the card's answer to reset; Send sends
// the command typed in hex and lists the response. Commands sent are kept
// in cpubooks.j and can be picked again from the COS command dialog.
#pragma once

#include "ui/panels/contact/T148_CpuCardIds.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CosConsole.h"

class CCpuCardDlg : public CCardPanel {
    Q_OBJECT
public:
    static constexpr int kTemplateId = ids::cpu_card::kTemplate;
    static constexpr const char *kHistoryFile = "cpubooks.j";

    explicit CCpuCardDlg(QWidget *parent = nullptr);

    CosConsole &Console() { return m_console; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void OnReset();

    CosConsole m_console;
};
