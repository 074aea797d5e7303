#include "ui/shell/CPanelState.h"

#include "ui/shell/CCardPanel.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CResultList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

std::vector<int> SelectedRows(const QListWidget &list) {
    std::vector<int> rows;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->isSelected()) rows.push_back(row);
    return rows;
}

void Select(QListWidget &list, const std::vector<int> &rows) {
    list.clearSelection();
    for (int row : rows)
        if (QListWidgetItem *item = list.item(row)) item->setSelected(true);
}

} // namespace

CPanelState CPanelState::Capture(CCardPanel &panel) {
    CPanelState state;
    for (const NamedCardMemory &m : panel.CardMemories())
        if (m.memory) state.m_memories.emplace_back(m.name, *m.memory);
    panel.KeepState(state.m_kept);
    for (int id : panel.ControlIds()) {
        QWidget *w = panel.GetDlgItem(id);
        Control c;
        c.id = id;
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            c.kind = Kind::Choice;
            c.value = combo->currentIndex();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isCheckable()) {
            c.kind = Kind::Switch;
            c.value = button->isChecked() ? 1 : 0;
        } else if (auto *bar = qobject_cast<QScrollBar *>(w)) {
            c.kind = Kind::Bar;
            c.value = bar->value();
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            c.kind = Kind::Text;
            c.text = edit->text();
        } else if (auto *view = qobject_cast<CHexView *>(w)) {
            c.kind = Kind::HexView;
            c.image = view->Image();
            c.value = view->CaretPosition();
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
            c.kind = Kind::PlainText;
            c.text = plain->toPlainText();
        } else if (auto *results = qobject_cast<CResultList *>(w)) {
            c.kind = Kind::ResultList;
            for (int row = 0; row < results->LineCount(); ++row) {
                c.lines << results->LineAt(row);
                c.answers << results->AnswerAt(row);
            }
            c.selected = SelectedRows(*results);
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            c.kind = Kind::List;
            for (int row = 0; row < list->count(); ++row) c.lines << list->item(row)->text();
            c.selected = SelectedRows(*list);
        } else {
            continue; // labels, buttons, frames: the new panel's own
        }
        state.m_controls.push_back(std::move(c));
    }
    return state;
}

void CPanelState::RestoreInto(CCardPanel &panel) const {
    // Choices first, as the operator would make them, so that the panel
    // follows them (a page bar turns its view's page); then what the
    // fields and views held, which wins over whatever a choice filled in.
    for (const Control &c : m_controls) {
        QWidget *w = panel.GetDlgItem(c.id);
        if (c.kind == Kind::Choice) {
            if (auto *combo = qobject_cast<QComboBox *>(w); combo && c.value < combo->count())
                panel.SelectAndNotify(c.id, c.value);
        } else if (c.kind == Kind::Switch) {
            if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isCheckable())
                button->setChecked(c.value != 0);
        } else if (c.kind == Kind::Bar) {
            if (auto *bar = qobject_cast<QScrollBar *>(w)) bar->setValue(c.value);
        }
    }
    // What the panel kept, then its memories, which the fields and views
    // bound to them show; a field that shows what it held already is left
    // alone, so that giving its text back is not taken for an edit.
    panel.TakeKeptState(m_kept);
    for (const NamedCardMemory &m : panel.CardMemories()) {
        for (const auto &[key, memory] : m_memories)
            if (m.memory && key == m.name && memory.size() == m.memory->size()) *m.memory = memory;
    }
    for (const Control &c : m_controls) {
        QWidget *w = panel.GetDlgItem(c.id);
        if (c.kind == Kind::Text) {
            if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit->text() != c.text) edit->setText(c.text);
        } else if (c.kind == Kind::PlainText) {
            if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) plain->setPlainText(c.text);
        } else if (c.kind == Kind::HexView) {
            if (auto *view = qobject_cast<CHexView *>(w)) view->RestoreImage(c.image, c.value);
        } else if (c.kind == Kind::ResultList) {
            if (auto *results = qobject_cast<CResultList *>(w)) {
                results->ClearLines();
                for (int row = 0; row < c.lines.size(); ++row) results->AddAnswerLine(c.lines[row], c.answers[row]);
                Select(*results, c.selected);
            }
        } else if (c.kind == Kind::List) {
            if (auto *list = qobject_cast<QListWidget *>(w); list && !qobject_cast<CResultList *>(w)) {
                list->clear();
                list->addItems(c.lines);
                Select(*list, c.selected);
            }
        }
    }
}
