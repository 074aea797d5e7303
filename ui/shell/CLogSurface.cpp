#include "ui/shell/CLogSurface.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

QRgb CLogSurface::BackgroundAt(int y, int height) {
    const int n = std::min(kGradientRows, height);
    if (y >= n) return qRgb(255, 255, 255);
    // Wrapping to a byte is what makes the top blue-grey: -85 -> 171 and so on.
    const int red = (y - 85) & 0xFF;
    const int green = (67 * y / n - 68) & 0xFF;
    const int blue = (56 * y / n - 57) & 0xFF;
    return qRgb(red, green, blue);
}

void CLogSurface::Reset(int width, int height) {
    // Bands are kept for reuse, also when the surface narrows (the pane's
    // scroll bar comes and goes with every read that fills it): fresh memory
    // costs a page fault per page on first touch, which outweighs everything
    // else here. Only a wider surface needs wider bands.
    width = std::max(width, 1);
    if (width > m_nBandWidth) {
        m_bands.clear();
        m_nBandWidth = width;
    }
    m_nWidth = width;
    m_nHeight = std::max(height, 1);
    AllocateBands();
    FillRows(0, m_nHeight);
}

void CLogSurface::SetHeight(int height) {
    const int old = m_nHeight;
    m_nHeight = std::max(height, 1);
    AllocateBands();
    if (m_nHeight > old) FillRows(old, m_nHeight);
}

void CLogSurface::AllocateBands() {
    while (static_cast<int>(m_bands.size()) < BandCount())
        m_bands.emplace_back(m_nBandWidth, kBandRows, QImage::Format_RGB32);
}

void CLogSurface::FillRows(int from, int to) {
    for (int y = from; y < to; ++y) {
        auto *row = reinterpret_cast<QRgb *>(m_bands[static_cast<size_t>(y / kBandRows)].scanLine(y % kBandRows));
        std::fill(row, row + m_nWidth, BackgroundAt(y, m_nHeight));
    }
}

void CLogSurface::Draw(int top, int bottom, const std::function<void(QPainter &)> &paint) {
    const int first = std::max(top, 0) / kBandRows;
    const int last = std::min(bottom, m_nHeight) - 1;
    for (int band = first; band * kBandRows <= last; ++band) {
        QPainter painter(&m_bands[static_cast<size_t>(band)]);
        painter.setClipRect(0, 0, m_nWidth, std::min(kBandRows, m_nHeight - band * kBandRows));
        painter.translate(0, -band * kBandRows);
        paint(painter);
    }
}

void CLogSurface::PaintOn(QPainter &painter, int offset, const QRect &exposed) const {
    const int first = std::max(exposed.top() + offset, 0) / kBandRows;
    const int last = std::min(exposed.bottom() + offset, m_nHeight - 1);
    for (int band = first; band * kBandRows <= last; ++band) {
        const int rows = std::min(kBandRows, m_nHeight - band * kBandRows);
        painter.drawImage(QPoint(0, band * kBandRows - offset), m_bands[static_cast<size_t>(band)],
                          QRect(0, 0, m_nWidth, rows));
    }
}

QImage CLogSurface::ToImage() const {
    if (IsNull()) return {};
    QImage image(m_nWidth, m_nHeight, QImage::Format_RGB32);
    for (int y = 0; y < m_nHeight; ++y)
        std::memcpy(image.scanLine(y), m_bands[static_cast<size_t>(y / kBandRows)].constScanLine(y % kBandRows),
                    static_cast<size_t>(m_nWidth) * sizeof(QRgb));
    return image;
}
