#include "ui/shell/CProcessView.h"

#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/StatusWords.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kNameX = 20;
const QColor kTextColour(41, 101, 132);
const QColor kFailureColour(255, 0, 0);

// M1 with the status, then what the status means when the driver defines it.
QString FailureText(uint32_t language, int status) {
    const QString words = StatusWords(status, language);
    const QString code = MessageStringF(language, static_cast<int>(MsgId::CallFailedCode), status);
    return words.isEmpty() ? code : code + QStringLiteral("  ") + words;
}

int TotalHeightFor(int lineCount) {
    const int height = CProcessView::kLinePitch * lineCount;
    return height <= CProcessView::kMinScrollHeight ? CProcessView::kMinScrollHeight : height + 24;
}

} // namespace

CProcessView::CProcessView(const CShellContext &context, QWidget *parent)
    : QAbstractScrollArea(parent), m_context(context) {
    setObjectName(QStringLiteral("CProcessView"));
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(kLinePitch);
    UpdateScrollBars();
}

QFont CProcessView::LogFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    font.setWeight(QFont::Normal);
    return font;
}

// Draws lines from..end; each line is text on the background, the name at
// x = 20 and the outcome from the middle of the surface.
void CProcessView::DrawLines(CLogSurface &surface, const std::vector<LogLine> &lines, size_t from) const {
    const uint32_t language = m_context.Language();
    const QFont font = LogFont();
    const QFontMetrics metrics(font);
    const int middle = surface.Width() / 2;
    for (size_t i = from; i < lines.size(); ++i) {
        const LogLine &line = lines[i];
        const int top = kLinePitch * static_cast<int>(i);
        const QString outcome =
            line.status != 0 ? FailureText(language, line.status) : MessageString(language, MsgId::CallOk);
        // Glyphs may reach a little past the line's own 22 rows.
        surface.Draw(top - kLinePitch, top + 2 * kLinePitch, [&](QPainter &painter) {
            painter.setFont(font);
            painter.setPen(kTextColour);
            painter.drawText(QPoint(kNameX, top + metrics.ascent()), line.name);
            painter.setPen(line.status != 0 ? kFailureColour : kTextColour);
            painter.drawText(QPoint(middle, top + metrics.ascent()), outcome);
        });
    }
}

QImage CProcessView::RenderSurface(int width, int height, const std::vector<LogLine> &lines) const {
    CLogSurface surface;
    surface.Reset(width, height);
    DrawLines(surface, lines, 0);
    return surface.ToImage();
}

void CProcessView::ClearLog() {
    m_lines.clear();
    SetScrollHeight(kMinScrollHeight);
    m_surface.Reset(ClientWidth(), std::max(viewport()->height(), kMinScrollHeight));
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void CProcessView::AddLogLine(const QString &name, int status) {
    m_lines.push_back({name, status});
    SetScrollHeight(TotalHeightFor(LineCount()));
    const int width = ClientWidth();
    const int height = std::max(m_nScrollHeight, viewport()->height());
    // The surface already holds every earlier line over the same background
    // (below the gradient everything is white), so unless its width changed
    // only the new line needs drawing, and the picture is the same.
    const bool sameBackground = std::min(height, m_surface.Height()) >= CLogSurface::kGradientRows;
    if (!m_surface.IsNull() && width == m_surface.Width() && sameBackground) {
        m_surface.SetHeight(height);
        DrawLines(m_surface, m_lines, m_lines.size() - 1);
    } else {
        m_surface.Reset(width, height);
        DrawLines(m_surface, m_lines, 0);
    }
    ShowNewestLine();
    viewport()->update();
}

// The operator reads the outcome of an operation in its last call: after
// every line the pane scrolls, when it must, so that line is in sight.
void CProcessView::ShowNewestLine() {
    QScrollBar *bar = verticalScrollBar();
    const int newestBottom = kLinePitch * LineCount();
    const int shownBottom = bar->value() + viewport()->height();
    if (newestBottom > shownBottom) bar->setValue(std::min(bar->maximum(), newestBottom - viewport()->height()));
    else if (newestBottom - kLinePitch < bar->value()) bar->setValue(newestBottom - kLinePitch);
}

int CProcessView::ClientWidth() const { return std::max(viewport()->width(), 1); }

void CProcessView::SetScrollHeight(int height) {
    m_nScrollHeight = height;
    UpdateScrollBars();
    // The scroll area shows or hides the scroll bar in a queued call; the
    // surface drawn next must have the width the viewport has after it.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CProcessView::UpdateScrollBars() {
    const QSize client = viewport()->size();
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setRange(0, std::max(0, m_nScrollHeight - client.height()));
    horizontalScrollBar()->setPageStep(client.width());
    horizontalScrollBar()->setRange(0, std::max(0, kScrollWidth - client.width()));
}

void CProcessView::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    if (m_surface.IsNull()) {
        // Nothing logged yet: the background alone.
        const int height = viewport()->height();
        for (int y = area.top(); y <= area.bottom(); ++y)
            painter.fillRect(QRect(area.left(), y, area.width(), 1), QColor(CLogSurface::BackgroundAt(y, height)));
        return;
    }
    const int offset = verticalScrollBar()->value();
    // Beyond the surface (the pane grew since the last call) the pane is white.
    const QRect covered(0, -offset, m_surface.Width(), m_surface.Height());
    for (const QRect &rest : QRegion(area).subtracted(covered)) painter.fillRect(rest, Qt::white);
    m_surface.PaintOn(painter, offset, area);
}

void CProcessView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CProcessView::scrollContentsBy(int, int) { viewport()->update(); }
