// CLogSurface: the log pane's off-screen picture. It is kept as bands of rows
// so that it can grow at the bottom, line after line, without copying what is
// already drawn. The background is a blue-grey gradient over the top 84 rows
// (or the whole height when shorter) and white below.
#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <vector>

class QPainter;

class CLogSurface {
public:
    static constexpr int kBandRows = 256;
    static constexpr int kGradientRows = 84;

    // The background colour of row y on a surface this high.
    static QRgb BackgroundAt(int y, int height);

    bool IsNull() const { return m_nWidth == 0; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // A surface of this size holding only the background.
    void Reset(int width, int height);
    // Changes the height; rows above keep their pixels, new rows get the
    // background of a surface of the new height.
    void SetHeight(int height);
    // Runs paint, in surface coordinates, on every band that rows top to
    // bottom (exclusive) touch; nothing is drawn outside the surface.
    void Draw(int top, int bottom, const std::function<void(QPainter &)> &paint);
    // Copies the surface onto a painter, shifted up by offset.
    void PaintOn(QPainter &painter, int offset, const QRect &exposed) const;
    // The whole surface as one image.
    QImage ToImage() const;

private:
    void AllocateBands();
    void FillRows(int from, int to);
    int BandCount() const { return (m_nHeight + kBandRows - 1) / kBandRows; }

    std::vector<QImage> m_bands; // each m_nBandWidth wide; the surface uses the left m_nWidth columns
    int m_nBandWidth = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
