#include "ui/panels/contact/HexViewLabels.h"

#include "ui/shell/CCardPanel.h"
#include "ui/shell/CHexView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

namespace {
constexpr char kColumnDigits[] = "000102030405060708090A0B0C0D0E0F";
} // namespace

std::vector<HexViewLabel> HexViewLabels(const HexViewLabelSpec &spec) {
    std::vector<HexViewLabel> labels;
    const QRect &v = spec.view;
    const int columnWidth = (v.width() - spec.widthMargin) / spec.columns;
    for (int col = 0; col < spec.columns && col < 16; ++col) {
        const QRect r(v.left() + spec.columnInset + col * columnWidth, v.top() - spec.headerHeight, columnWidth,
                      spec.headerHeight);
        labels.push_back({r, QString::fromLatin1(kColumnDigits + 2 * col, 2)});
    }
    const int rowHeight = (v.height() - spec.heightMargin) / spec.rows;
    for (int row = 0; row < spec.rows; ++row) {
        const QRect r(v.left() - spec.addressWidth, v.top() + row * rowHeight, spec.addressWidth, rowHeight);
        const int address = spec.firstAddress + row * spec.columns;
        labels.push_back({r, QStringLiteral("%1").arg(address, spec.addressDigits, 16, QLatin1Char('0')).toUpper()});
    }
    return labels;
}

void DrawHexViewLabels(QPainter &painter, const HexViewLabelSpec &spec) {
    painter.save();
    painter.setPen(kPanelTextColour);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const HexViewLabel &label : HexViewLabels(spec))
        painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    painter.restore();
}

QSize HexViewSizeFor(const CHexView &view, int rows, int columns) {
    const QFontMetrics metrics(view.font());
    const int chrome = 2 * view.frameWidth() + 2 * static_cast<int>(view.document()->documentMargin());
    // Room for a row and one more character, never for the next byte's two digits.
    const int textWidth = columns * metrics.horizontalAdvance(QStringLiteral("00 ")) + metrics.horizontalAdvance('0');
    const int scrollBar = view.verticalScrollBar()->sizeHint().width();
    return {textWidth + chrome + scrollBar, rows * metrics.lineSpacing() + chrome};
}
