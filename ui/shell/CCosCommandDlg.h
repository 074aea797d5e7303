// CCosCommandDlg: the modal dialog that lists the COS commands a panel has
// sent (its CCommandHistory, oldest first). A double-clicked command goes
// back to the owner panel and closes the dialog, and so does Enter on the
// chosen one; the clear button, after asking, empties the panel's history
// itself, which the panel writes out when it goes.
#pragma once

#include "ui/shell/TemplateDialog.h"

class CCommandHistory;
class CResultList;

class CCosCommandDlg : public TemplateDialog {
    Q_OBJECT
public:
    // The message number owners know a picked command by.
    static constexpr int kMsgCommandPicked = 0x465;

    CCosCommandDlg(CShellContext &context, CCommandHistory &history, QWidget *owner);

    CResultList *List() const;
    // Operator actions, as the event loop would deliver them (tests use these).
    void Click(int id);

protected:
    void keyPressEvent(QKeyEvent *event) override;

signals:
    // The operator picked this command (its hex text).
    void CommandPicked(const QString &text);

private:
    void FillList();
    void OnClearHistory();
    void OnCommandPicked(const QString &text);

    CCommandHistory &m_history;
};
