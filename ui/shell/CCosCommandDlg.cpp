#include "ui/shell/CCosCommandDlg.h"

#include "platform/Host.h"
#include "ui/shell/T137_CosCommandIds.h"
#include "ui/shell/CCommandHistory.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/Messages.h"

#include <QKeyEvent>
#include <QPushButton>

using namespace ids::cos_command;

CCosCommandDlg::CCosCommandDlg(CShellContext &context, CCommandHistory &history, QWidget *owner)
    : TemplateDialog(Template137(), context, owner), m_history(history) {
    setWindowTitle(QString::fromUtf8(CaptionText(kTitleCaption, Context().Language())));
    FillList();
    if (auto *clear = Item<QPushButton>(kClearHistory))
        connect(clear, &QPushButton::clicked, this, &CCosCommandDlg::OnClearHistory);
    if (auto *exit = Item<QPushButton>(kExit)) connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    if (CResultList *list = List())
        connect(list, &CResultList::LineDoubleClicked, this, &CCosCommandDlg::OnCommandPicked);
    // No button answers Enter: Enter picks the chosen command (see keyPressEvent).
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

CResultList *CCosCommandDlg::List() const { return Item<CResultList>(kHistory); }

void CCosCommandDlg::Click(int id) {
    if (auto *b = Item<QPushButton>(id)) b->click();
}



// The list's rows are 18 pixels high by its own drawing; it gets the
// entries in the order they were sent.
void CCosCommandDlg::FillList() {
    CResultList *list = List();
    if (list == nullptr) return;
    for (int i = 0; i < m_history.GetCount(); ++i) list->addItem(QString::fromLatin1(*m_history.GetAt(i)));
    list->clearSelection();
}

// Enter picks the command the operator has moved to, as a double click
// would; with none chosen it does nothing, and never clears or closes.
void CCosCommandDlg::keyPressEvent(QKeyEvent *event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        TemplateDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    const CResultList *list = List();
    if (list == nullptr || list->currentRow() < 0 || list->selectedItems().isEmpty()) return;
    OnCommandPicked(list->LineAt(list->currentRow()));
}

// The commands cannot be brought back once cleared: the operator says so first.
void CCosCommandDlg::OnClearHistory() {
    if (m_history.GetCount() == 0) return;
    if (platform::MessageBox(this, Context().Msg(MsgId::ClearHistoryQuestion), QStringLiteral("Warning"),
                             platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK)
        return;
    m_history.Clear();
    if (CResultList *list = List()) list->ClearLines();
}

void CCosCommandDlg::OnCommandPicked(const QString &text) {
    emit CommandPicked(text);
    accept();
}
