#include "ui/shell/CResultList.h"

#include "platform/AtomicFile.h"
#include "platform/Host.h"
#include "ui/shell/CResultItemDelegate.h"
#include "ui/shell/CTipWindow.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {
constexpr int kAnswerRole = Qt::UserRole + 1;
} // namespace

CResultList::CResultList(QWidget *parent) : QListWidget(parent) {
    setItemDelegate(new CResultItemDelegate(this));
    setSelectionMode(QAbstractItemView::MultiSelection);
    setUniformItemSizes(true);
    // Long lines are cut to the list's width, never scrolled to.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

CResultList::~CResultList() { HideTip(); }

void CResultList::AddLine(const QString &text) {
    auto *item = new QListWidgetItem(text, this);
    clearSelection();
    item->setSelected(true);
    scrollToItem(item);
}

void CResultList::AddAnswerLine(const QString &text, const QString &answerHex) {
    AddLine(text);
    item(count() - 1)->setData(kAnswerRole, answerHex);
}

void CResultList::ClearLines() { clear(); }

QString CResultList::AnswerAt(int row) const {
    const QListWidgetItem *line = item(row);
    if (line == nullptr) return {};
    const QVariant answer = line->data(kAnswerRole);
    return answer.isValid() ? answer.toString() : line->text();
}

QString CResultList::LinesAsText() const {
    QStringList lines;
    const bool onlySelected = !selectedItems().isEmpty();
    for (int row = 0; row < count(); ++row)
        if (!onlySelected || item(row)->isSelected()) lines << LineAt(row);
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

void CResultList::CopyLines() const { QGuiApplication::clipboard()->setText(LinesAsText()); }

void CResultList::SaveLinesAsText() {
    QStringList lines;
    for (int row = 0; row < count(); ++row) lines << LineAt(row);
    const QString path = platform::host().saveFileName(this, Text(MsgId::ResultSaveAsText), QStringLiteral("results.txt"));
    if (path.isEmpty()) return;
    if (!platform::WriteFileAtomically(path, (lines.join(u'\n') + u'\n').toUtf8()))
        if (m_context) m_context->ReportErrorText(Text(MsgId::SaveFailed) + QStringLiteral(": ") + path);
}

void CResultList::AddMenuAction(QAction *action) { m_menuActions.append(action); }

void CResultList::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        CopyLines();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CResultList::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    QAction *copy = menu.addAction(Text(MsgId::ResultCopy), this, &CResultList::CopyLines);
    QAction *save = menu.addAction(Text(MsgId::ResultSaveAsText), this, &CResultList::SaveLinesAsText);
    copy->setEnabled(count() > 0);
    save->setEnabled(count() > 0);
    if (!m_menuActions.isEmpty()) menu.addSeparator();
    for (QAction *action : m_menuActions) menu.addAction(action);
    menu.exec(event->globalPos());
}

void CResultList::EnableTips() {
    if (m_tip == nullptr) {
        m_tip = new CTipWindow(this);
        m_tip->hide();
    }
    m_bTips = true;
}

QString CResultList::LineAt(int row) const {
    const QListWidgetItem *line = item(row);
    return line != nullptr ? line->text() : QString();
}

QString CResultList::DisplayedText(int row) const {
    const QListWidgetItem *line = item(row);
    if (line == nullptr) return {};
    return CResultItemDelegate::ElideText(line->text(), fontMetrics(),
                                          CResultItemDelegate::VisibleWidth(visualItemRect(line), viewport()));
}

void CResultList::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QListWidget::mousePressEvent(event);
        return;
    }
    // A click selects the clicked line alone, although the list allows several.
    clearSelection();
    QListWidget::mousePressEvent(event);
    if (!m_bTips) return;
    const int row = FirstSelectedRow();
    if (row >= 0) ShowTip(LineAt(row), event->globalPosition().toPoint());
}

void CResultList::mouseDoubleClickEvent(QMouseEvent *event) {
    if (count() > 0) emit LineDoubleClicked(LineAt(NearestRow(event->position().toPoint())));
    QListWidget::mouseDoubleClickEvent(event);
}

int CResultList::NearestRow(const QPoint &viewportPos) const {
    const QModelIndex index = indexAt(QPoint(0, viewportPos.y()));
    if (index.isValid()) return index.row();
    return viewportPos.y() < visualItemRect(item(0)).top() ? 0 : count() - 1;
}

int CResultList::FirstSelectedRow() const {
    for (int row = 0; row < count(); ++row)
        if (item(row)->isSelected()) return row;
    return -1;
}

void CResultList::ShowTip(const QString &text, const QPoint &globalPos) {
    if (m_tip->isVisible() || QApplication::activeWindow() == nullptr) return;
    m_tip->SetText(text, font());
    // Keep the tip inside the list: shift it left or up when it would pass an edge.
    const QRect list(mapToGlobal(QPoint(0, 0)), size());
    QPoint at = globalPos;
    if (at.x() + m_tip->width() > list.right() + 1) at.setX(list.right() + 1 - m_tip->width());
    if (at.y() + m_tip->height() > list.bottom() + 1) at.setY(list.bottom() + 1 - m_tip->height());
    m_tip->move(at);
    m_tip->show();
    m_tip->raise();
    // Watch the whole application while the tip is up: the next key press or
    // click anywhere, or the mouse leaving the tip, hides it, and the event
    // then goes on to where it was meant.
    qApp->installEventFilter(this);
}

void CResultList::HideTip() {
    qApp->removeEventFilter(this);
    if (m_tip != nullptr) m_tip->hide();
}

bool CResultList::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        HideTip();
        break;
    case QEvent::MouseMove:
        if (!m_tip->geometry().contains(static_cast<QMouseEvent *>(event)->globalPosition().toPoint())) HideTip();
        break;
    case QEvent::Leave:
        if (watched == m_tip) HideTip();
        break;
    default:
        break;
    }
    return false;
}

QString CResultList::Text(MsgId id) const { return MessageString(m_context ? m_context->Language() : 0, id); }
