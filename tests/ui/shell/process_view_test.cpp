/*
 * Tests a log pane that writes one 22-pixel line per call onto an off-screen surface over a
 * vertical gradient, with the call name on the left and the status on the right in blue, or in red
 * for a non-zero status. The surface is kept in bands and can be reset to new widths and heights.
 * The pane paints it shifted by its vertical scroll bar. The tests check the height arithmetic,
 * the scroll range, pixel colours, that a surface built line by line matches one rendered at once,
 * and that the newest line stays in sight.
 */
#include "ui/shell/CLogSurface.h"
#include "support/TestContext.h"
#include "ui/shell/CProcessView.h"
#include "ui/shell/ShellContext.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

const QRgb kTextBlue = qRgb(41, 101, 132);
const QRgb kRed = qRgb(255, 0, 0);

// How many pixels of the rectangle have exactly this colour.
int CountColour(const QImage &image, const QRect &area, QRgb colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
    return count;
}

class ProcessView : public ::testing::Test {
protected:
    // The view is shown so that its viewport gets a real size and the scroll bar visibility is
    // updated.
    ProcessView() {
        testing_support::TestContext().SetLanguage(0);
        m_view.resize(640, 300);
        m_view.show();
    }
    int ClientWidth() const { return m_view.viewport()->width(); }
    int ClientHeight() const { return m_view.viewport()->height(); }

    CProcessView m_view{testing_support::TestContext()};
};

// For five or more lines the height is 22*n + 24, e.g. 5 lines give 134 and 7 give 178. Up to four
// lines it stays 100.
TEST_F(ProcessView, ScrollHeightIs100UpToFourLinesThen22PerLinePlus24) {
    m_view.ClearLog();
    EXPECT_EQ(m_view.ScrollHeight(), 100);
    const int expected[] = {100, 100, 100, 100, 134, 156, 178};
    for (int i = 0; i < 7; ++i) {
        m_view.AddLogLine("rf_request", 0);
        EXPECT_EQ(m_view.LineCount(), i + 1);
        EXPECT_EQ(m_view.ScrollHeight(), expected[i]) << i + 1 << " lines";
    }
    m_view.ClearLog();
    EXPECT_EQ(m_view.LineCount(), 0);
    EXPECT_EQ(m_view.ScrollHeight(), 100);
}

// Eight lines make a 200-pixel log, so the scroll range is 200 minus the client height. Clearing
// drops it back to the 100-pixel minimum and scrolls to the top.
TEST_F(ProcessView, ScrollsOverTheLogWhenItIsTallerThanThePane) {
    m_view.resize(400, 90);
    m_view.ClearLog();
    for (int i = 0; i < 8; ++i) m_view.AddLogLine("rf_M1_read", 0);
    EXPECT_EQ(m_view.verticalScrollBar()->maximum(), 8 * 22 + 24 - ClientHeight());
    m_view.ClearLog();
    EXPECT_EQ(m_view.verticalScrollBar()->maximum(), 100 - ClientHeight());
    EXPECT_EQ(m_view.verticalScrollBar()->value(), 0);
}

// The surface is max(100, client height) tall. Rows 0..83 hold the gradient and every row from 84
// down is white.
TEST_F(ProcessView, BackgroundGradientThenWhite) {
    m_view.ClearLog();
    const QImage surface = m_view.Surface();
    ASSERT_EQ(surface.width(), ClientWidth());
    ASSERT_EQ(surface.height(), std::max(100, ClientHeight()));
    const int x = surface.width() - 1;
    const struct { int y; QRgb colour; } rows[] = {
        {0, qRgb(171, 188, 199)}, {42, qRgb(213, 221, 227)}, {83, qRgb(254, 254, 254)},
        {84, qRgb(255, 255, 255)}, {surface.height() - 1, qRgb(255, 255, 255)},
    };
    for (const auto &r : rows) EXPECT_EQ(surface.pixel(x, r.y) & 0xFFFFFF, r.colour & 0xFFFFFF) << "row " << r.y;
}

TEST_F(ProcessView, GradientOfAShortSurfaceSpansItsHeight) {
    EXPECT_EQ(CLogSurface::BackgroundAt(0, 40), qRgb(171, 188, 199));
    // In a 40-row surface row 39 is still gradient. For example, (39-85)&0xFF is 210, 67*39/40 -
    // 68 is -3 (giving 253), and 56*39/40 - 57 is also -3 (giving 253). Row 40 is white.
    EXPECT_EQ(CLogSurface::BackgroundAt(39, 40), qRgb((39 - 85) & 0xFF, (67 * 39 / 40 - 68) & 0xFF, (56 * 39 / 40 - 57) & 0xFF));
    EXPECT_EQ(CLogSurface::BackgroundAt(40, 40), qRgb(255, 255, 255));
}

// The surface is kept in bands; text drawn across band edges (what the log
// draws) must give the picture one image would.
TEST(LogSurface, DrawingAcrossBandsEqualsDrawingOnOneImage) {
    const auto paint = [](QPainter &painter) {
        QFont font("Arial");
        font.setPixelSize(20);
        painter.setFont(font);
        painter.setPen(QColor(41, 101, 132));
        // Text is placed at each band edge, shifted from -12 to +12 in steps of 6 so that glyphs
        // straddle the edge. The x offset of 12 per step keeps the copies apart.
        for (int edge : {CLogSurface::kBandRows, 2 * CLogSurface::kBandRows})
            for (int shift = -12; shift <= 12; shift += 6)
                painter.drawText(QPoint(20 + 12 * (shift + 12), edge + shift), "rf_M1_authentication");
        painter.setPen(QColor(255, 0, 0));
        painter.drawEllipse(QRect(30, 200, 300, 120));
    };
    CLogSurface surface;
    surface.Reset(400, 600);
    surface.Draw(0, 600, paint);
    QImage reference(400, 600, QImage::Format_RGB32);
    // The reference background is painted row by row with the same BackgroundAt function over the
    // full 600 rows.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 400; ++x) reference.setPixel(x, y, CLogSurface::BackgroundAt(y, 600));
    QPainter painter(&reference);
    paint(painter);
    painter.end();
    EXPECT_TRUE(surface.ToImage() == reference);

    surface.SetHeight(900); // growing keeps what is drawn and adds white rows
    const QImage grown = surface.ToImage();
    EXPECT_TRUE(grown.copy(0, 0, 400, 600) == reference);
    EXPECT_EQ(grown.pixel(7, 899) & 0xFFFFFF, 0xFFFFFFu);
}

// A surface used again at other widths (the pane's scroll bar comes and
// goes) holds exactly what a fresh surface of that width would: nothing of
// an earlier, wider picture, and nothing drawn beyond its own width.
TEST(LogSurface, ASurfaceResetToAnotherWidthEqualsAFreshOne) {
    // The line runs to x = 600, past every width used, so any drawing beyond a surface's width
    // would show as a difference.
    const auto paint = [](QPainter &painter) {
        painter.setPen(QColor(255, 0, 0));
        painter.drawLine(0, 10, 600, 500);
        painter.fillRect(QRect(250, 300, 300, 40), QColor(41, 101, 132));
    };
    CLogSurface reused;
    for (int width : {400, 300, 400, 500, 120}) {
        reused.Reset(width, 600);
        reused.Draw(0, 600, paint);
        CLogSurface fresh;
        fresh.Reset(width, 600);
        fresh.Draw(0, 600, paint);
        EXPECT_EQ(reused.Width(), width);
        EXPECT_TRUE(reused.ToImage() == fresh.ToImage()) << width;
        reused.SetHeight(800);
        fresh.SetHeight(800);
        EXPECT_TRUE(reused.ToImage() == fresh.ToImage()) << width << " grown";
    }
}

// A status of 0 is drawn in blue and 0x14 in red. The halves of the client width separate the name
// and status columns of each 22-pixel row.
TEST_F(ProcessView, NameInBlueAndStatusInBlueOrRed) {
    m_view.ClearLog();
    m_view.AddLogLine("rf_request", 0);
    m_view.AddLogLine("rf_select", 0x14);
    const QImage surface = m_view.Surface();
    const int half = ClientWidth() / 2;
    const QRect name0(0, 0, half, 22), status0(half, 0, ClientWidth() - half, 22);
    const QRect name1(0, 22, half, 22), status1(half, 22, ClientWidth() - half, 22);
    EXPECT_GT(CountColour(surface, name0, kTextBlue), 0);
    EXPECT_GT(CountColour(surface, status0, kTextBlue), 0);
    EXPECT_EQ(CountColour(surface, status0, kRed), 0);
    EXPECT_GT(CountColour(surface, name1, kTextBlue), 0);
    EXPECT_EQ(CountColour(surface, name1, kRed), 0);
    EXPECT_GT(CountColour(surface, status1, kRed), 0);
    EXPECT_EQ(CountColour(surface, QRect(0, 0, 19, 44), kTextBlue), 0); // names start at x = 20
    // Below the second line (allowing for its descenders) nothing is written.
    EXPECT_EQ(CountColour(surface, QRect(0, 50, ClientWidth(), surface.height() - 50), kTextBlue), 0);
}

TEST_F(ProcessView, SurfaceBuiltLineByLineEqualsOneDrawnAtOnce) {
    std::vector<CProcessView::LogLine> lines;
    m_view.ClearLog();
    for (int i = 0; i < 30; ++i) {
        // Every third call gets the status -i, which is 0 for i = 0, and the others get 0.
        lines.push_back({QString("rf_call_%1").arg(i), i % 3 == 0 ? -i : 0});
        m_view.AddLogLine(lines.back().name, lines.back().status);
    }
    const QImage surface = m_view.Surface();
    EXPECT_EQ(surface.height(), std::max(30 * 22 + 24, ClientHeight()));
    EXPECT_TRUE(surface == m_view.RenderSurface(ClientWidth(), surface.height(), lines));

    // The next AddLogLine after the resize must redraw the whole surface at the new client width,
    // matching a one-shot render of all lines.
    m_view.resize(500, 260); // a resize between calls: the next line redraws at the new width
    lines.push_back({"rf_halt", 1});
    m_view.AddLogLine("rf_halt", 1);
    EXPECT_EQ(m_view.Surface().width(), ClientWidth());
    EXPECT_TRUE(m_view.Surface() == m_view.RenderSurface(ClientWidth(), m_view.Surface().height(), lines));
}

TEST_F(ProcessView, PaintsTheSurfaceShiftedByTheScrollPosition) {
    QImage before = m_view.viewport()->grab().toImage();
    // Before any log line, the top row already shows the first gradient colour.
    EXPECT_EQ(before.pixel(5, 0) & 0xFFFFFF, qRgb(171, 188, 199) & 0xFFFFFF); // background before any log
    m_view.resize(400, 120);
    m_view.ClearLog();
    for (int i = 0; i < 10; ++i) m_view.AddLogLine("rf_authentication", i);
    m_view.verticalScrollBar()->setValue(22);
    const QImage shown = m_view.viewport()->grab().toImage();
    const QImage surface = m_view.Surface();
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != (surface.pixel(x, y + 22) & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0);
}

} // namespace

namespace {

// The pane's right edge as the operator sees it, in the gradient rows.
void ExpectGradientAcrossTheWholeWidth(CProcessView &view) {
    // The expected colours are computed for the surface height, max(ScrollHeight, viewport
    // height). Rows 0, 10 and 40 are inside the gradient for any such height. The rightmost column
    // would keep a stale colour if the surface stayed narrower than the viewport.
    const QImage shown = view.viewport()->grab().toImage();
    ASSERT_EQ(shown.width(), view.viewport()->width());
    const int surfaceHeight = std::max(view.ScrollHeight(), view.viewport()->height());
    for (int y : {0, 10, 40}) {
        const QRgb expected = CLogSurface::BackgroundAt(y, surfaceHeight);
        EXPECT_EQ(shown.pixel(shown.width() - 1, y) & 0xFFFFFF, expected & 0xFFFFFF) << "row " << y;
    }
}

} // namespace

TEST_F(ProcessView, AfterALogThatNeededAScrollBarIsClearedTheGradientFillsTheWholeWidth) {
    m_view.resize(400, 150); // a log of 100 fits, one of 8 lines does not
    m_view.ClearLog();
    for (int i = 0; i < 8; ++i) m_view.AddLogLine("rf_M1_read", 0);
    // processEvents lets the scroll area re-lay itself out, so the scroll bar's visibility matches
    // the new range.
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_view.verticalScrollBar()->isVisible());
    m_view.ClearLog();
    QCoreApplication::processEvents();
    ASSERT_FALSE(m_view.verticalScrollBar()->isVisible());
    EXPECT_EQ(m_view.Surface().width(), ClientWidth());
    ExpectGradientAcrossTheWholeWidth(m_view);
}

TEST_F(ProcessView, TheLineThatBringsTheScrollBarIsDrawnForTheNarrowerPane) {
    m_view.resize(400, 150); // a log of 100 fits, one of 8 lines does not
    m_view.ClearLog();
    QCoreApplication::processEvents();
    for (int i = 0; i < 8; ++i) m_view.AddLogLine("rf_M1_read", 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_view.verticalScrollBar()->isVisible());
    // Once the scroll bar appears, the surface must have the narrower client width, or the status
    // column would start right of the shown middle.
    EXPECT_EQ(m_view.Surface().width(), ClientWidth()) << "the status column starts in the middle of what is seen";
}

// Whatever the pane's height and however far the operator had scrolled, the
// last call of an operation is in sight once it is logged.
TEST_F(ProcessView, TheNewestLineIsInSightAfterEveryLine) {
    for (const int paneHeight : {60, 90, 150, 400}) {
        m_view.resize(400, paneHeight);
        m_view.ClearLog();
        EXPECT_EQ(m_view.verticalScrollBar()->value(), 0);
        for (int i = 0; i < 30; ++i) {
            if (i == 12) m_view.verticalScrollBar()->setValue(0); // the operator scrolls back up
            m_view.AddLogLine("rf_M1_read", i % 3);
            const int top = 22 * i - m_view.verticalScrollBar()->value();
            EXPECT_GE(top, 0) << "pane " << paneHeight << ", line " << i;
            EXPECT_LE(top + 22, std::max(ClientHeight(), 22)) << "pane " << paneHeight << ", line " << i;
        }
    }
}
