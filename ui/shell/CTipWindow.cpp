#include "ui/shell/CTipWindow.h"

#include <QFontMetrics>
#include <QPainter>

CTipWindow::CTipWindow(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                         | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(false);
}

QStringList CTipWindow::BreakLines(const QString &text) {
    QStringList lines;
    for (qsizetype at = 0; at < text.size(); at += kCharsPerLine) lines << text.mid(at, kCharsPerLine);
    if (lines.isEmpty()) lines << QString();
    return lines;
}

void CTipWindow::SetText(const QString &text, const QFont &font) {
    m_lines = BreakLines(text);
    setFont(font);
    const QFontMetrics metrics(font);
    resize(metrics.horizontalAdvance(m_lines.front()) + kTextIndent,
           static_cast<int>(m_lines.size()) * metrics.height() + 3);
    update();
}

void CTipWindow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1)); // the thin border
    const QFontMetrics metrics(font());
    for (int i = 0; i < m_lines.size(); ++i)
        painter.drawText(QPoint(kTextIndent, 1 + i * metrics.height() + metrics.ascent()), m_lines[i]);
}
