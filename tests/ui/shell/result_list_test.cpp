#include "ui/shell/CResultItemDelegate.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/CTipWindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

QString Line(int length) {
    QString text;
    for (int i = 0; i < length; ++i) text += QChar(u'0' + i % 10);
    return text;
}

void SendMouse(CResultList &list, QEvent::Type type, const QPoint &viewportPos) {
    const QPointF global = list.viewport()->mapToGlobal(QPointF(viewportPos));
    QMouseEvent event(type, QPointF(viewportPos), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &event);
}

void Click(CResultList &list, const QPoint &viewportPos) {
    SendMouse(list, QEvent::MouseButtonPress, viewportPos);
    SendMouse(list, QEvent::MouseButtonRelease, viewportPos);
}

QList<int> SelectedRows(const CResultList &list) {
    QList<int> rows;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->isSelected()) rows << i;
    return rows;
}

class ResultList : public ::testing::Test {
protected:
    ResultList() {
        m_list.resize(700, 200);
        m_list.show();
        m_list.activateWindow();
        QApplication::setActiveWindow(&m_list);
        QApplication::processEvents();
    }
    QPoint RowCentre(int row) const { return m_list.visualItemRect(m_list.item(row)).center(); }

    CResultList m_list;
};

TEST_F(ResultList, AddedLineBecomesTheOnlySelectedOne) {
    for (const char *text : {"9000", "6A82", "6D00"}) m_list.AddLine(text);
    EXPECT_EQ(SelectedRows(m_list), QList<int>{2});
    m_list.item(0)->setSelected(true);
    m_list.item(1)->setSelected(true);
    m_list.AddLine("61 10");
    EXPECT_EQ(SelectedRows(m_list), QList<int>{3});
    EXPECT_EQ(m_list.LineAt(3), "61 10");
    m_list.ClearLines();
    EXPECT_EQ(m_list.LineCount(), 0);
}

TEST_F(ResultList, LinesAre18PixelsHigh) {
    m_list.AddLine("9000");
    m_list.AddLine("9000");
    EXPECT_EQ(m_list.visualItemRect(m_list.item(0)).height(), 18);
    EXPECT_EQ(m_list.visualItemRect(m_list.item(1)).top(), 18);
}

TEST_F(ResultList, LongLineIsCutByItsAverageCharacterWidth) {
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The width of n average characters of a line of this length (rounded up).
    const auto room = [&](int length, int chars) {
        const int full = metrics.horizontalAdvance(Line(length));
        return (full * chars + length - 1) / length;
    };
    ASSERT_GT(metrics.horizontalAdvance(Line(150)), 0);
    // Room for n average characters keeps n - 5 of them, then the mark.
    const struct { int length, roomInChars; QString shown; } cases[] = {
        {150, 40, Line(35) + " ... "},
        {41, 40, Line(35) + " ... "},
        {150, 5, " ... "},
        {150, 3, " ... "}, // no room at all: the mark alone
    };
    for (const auto &c : cases)
        EXPECT_EQ(CResultItemDelegate::ElideText(Line(c.length), metrics, room(c.length, c.roomInChars)), c.shown)
            << c.length << " in " << c.roomInChars;
    const int fullWidth = metrics.horizontalAdvance(Line(40));
    EXPECT_EQ(CResultItemDelegate::ElideText(Line(40), metrics, fullWidth), Line(40)); // exactly fits
    EXPECT_TRUE(CResultItemDelegate::ElideText(Line(40), metrics, fullWidth - 1).endsWith(" ... "));
    EXPECT_EQ(CResultItemDelegate::ElideText("", metrics, 0), "");
}

TEST_F(ResultList, CutLineWithItsMarkFitsTheRowInAProportionalFont) {
    // An average of a fractional number of pixels must not let a long line's
    // cut push the mark past the row's edge.
    const QFontMetrics metrics(m_list.font());
    const QString line = QString("0123456789ABCDEF").repeated(10);
    for (int width = 120; width <= 600; width += 7) {
        const QString shown = CResultItemDelegate::ElideText(line, metrics, width);
        EXPECT_TRUE(shown.endsWith(" ... "));
        EXPECT_LE(metrics.horizontalAdvance(shown), width) << width;
    }
}

TEST_F(ResultList, ListShowsLongLinesCut) {
    m_list.AddLine(Line(150));
    m_list.AddLine("9000");
    EXPECT_TRUE(m_list.DisplayedText(0).endsWith(" ... "));
    EXPECT_TRUE(Line(150).startsWith(m_list.DisplayedText(0).chopped(5)));
    EXPECT_EQ(m_list.DisplayedText(1), "9000");
}

TEST_F(ResultList, LongLineStaysWithinTheListsWidth) {
    m_list.AddLine(Line(400));
    QApplication::processEvents();
    EXPECT_LE(m_list.visualItemRect(m_list.item(0)).right(), m_list.viewport()->width());
    EXPECT_FALSE(m_list.horizontalScrollBar()->isVisible());
}

TEST(ResultListBeforeShow, LinesAddedBeforeTheListIsShownAreCutToIt) {
    CResultList list;
    list.resize(300, 120);
    list.AddLine(Line(160));
    list.show();
    QApplication::processEvents();
    EXPECT_TRUE(list.DisplayedText(0).endsWith(" ... "));
    EXPECT_LE(list.visualItemRect(list.item(0)).width(), list.viewport()->width());
}

TEST_F(ResultList, ClickSelectsOnlyTheClickedLine) {
    for (int i = 0; i < 4; ++i) m_list.AddLine(QString::number(i));
    m_list.item(0)->setSelected(true);
    Click(m_list, RowCentre(1));
    EXPECT_EQ(SelectedRows(m_list), QList<int>{1});
}

TEST(TipWindow, BreaksLinesEvery60Characters) {
    EXPECT_EQ(CTipWindow::BreakLines(Line(150)), QStringList({Line(60), Line(60), Line(30)}));
    EXPECT_EQ(CTipWindow::BreakLines(Line(120)), QStringList({Line(60), Line(60)}));
    EXPECT_EQ(CTipWindow::BreakLines(Line(60)), QStringList{Line(60)});
    EXPECT_EQ(CTipWindow::BreakLines(Line(61)), QStringList({Line(60), "0"}));
}

TEST_F(ResultList, NoTipUntilTipsAreEnabled) {
    m_list.AddLine(Line(150));
    Click(m_list, RowCentre(0));
    EXPECT_EQ(m_list.Tip(), nullptr);
}

TEST_F(ResultList, ClickShowsTheWholeLineInATipSizedToIt) {
    ASSERT_NE(QApplication::activeWindow(), nullptr);
    m_list.EnableTips();
    m_list.AddLine(Line(150));
    const CTipWindow *tip = m_list.Tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->isVisible());
    const QPoint at(10, 5);
    SendMouse(m_list, QEvent::MouseButtonPress, at);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->Lines(), QStringList({Line(60), Line(60), Line(30)}));
    const QFontMetrics metrics(m_list.font());
    EXPECT_EQ(tip->size(), QSize(metrics.horizontalAdvance(Line(60)) + 6, 3 * metrics.height() + 3));
    EXPECT_EQ(tip->pos(), m_list.viewport()->mapToGlobal(at)); // it fits: at the point clicked
    SendMouse(m_list, QEvent::MouseButtonRelease, at);
    EXPECT_TRUE(tip->isVisible());

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&m_list, &key);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(ResultList, TipNearTheCornerIsShiftedInsideTheList) {
    m_list.EnableTips();
    for (int i = 0; i < 20; ++i) m_list.AddLine(Line(100));
    const QPoint corner(m_list.viewport()->width() - 3, m_list.viewport()->height() - 3);
    SendMouse(m_list, QEvent::MouseButtonPress, corner);
    const CTipWindow *tip = m_list.Tip();
    ASSERT_TRUE(tip->isVisible());
    const QRect list(m_list.mapToGlobal(QPoint(0, 0)), m_list.size());
    EXPECT_EQ(tip->geometry().right(), list.right());
    EXPECT_EQ(tip->geometry().bottom(), list.bottom());
    EXPECT_LT(tip->geometry().top(), m_list.viewport()->mapToGlobal(corner).y());
}

TEST_F(ResultList, MovingOutOfTheTipOrClickingHidesIt) {
    m_list.EnableTips();
    m_list.AddLine(Line(30));
    const CTipWindow *tip = m_list.Tip();
    SendMouse(m_list, QEvent::MouseButtonPress, QPoint(10, 5));
    SendMouse(m_list, QEvent::MouseButtonRelease, QPoint(10, 5));
    ASSERT_TRUE(tip->isVisible());
    const QPointF inside = QPointF(tip->geometry().center());
    QMouseEvent moveInside(QEvent::MouseMove, tip->mapFromGlobal(inside), inside, Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
    QApplication::sendEvent(const_cast<CTipWindow *>(tip), &moveInside);
    EXPECT_TRUE(tip->isVisible());
    SendMouse(m_list, QEvent::MouseMove, QPoint(300, 150));
    EXPECT_FALSE(tip->isVisible());

    SendMouse(m_list, QEvent::MouseButtonPress, QPoint(10, 5));
    SendMouse(m_list, QEvent::MouseButtonRelease, QPoint(10, 5));
    ASSERT_TRUE(tip->isVisible());
    SendMouse(m_list, QEvent::MouseButtonPress, QPoint(300, 150)); // below the line: hides, selects nothing
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(SelectedRows(m_list).isEmpty());
}

TEST_F(ResultList, DoubleClickHandsTheNearestLineToTheOwner) {
    QStringList received;
    QObject::connect(&m_list, &CResultList::LineDoubleClicked, [&](const QString &text) { received << text; });
    SendMouse(m_list, QEvent::MouseButtonDblClick, QPoint(10, 5));
    EXPECT_TRUE(received.isEmpty()); // an empty list sends nothing
    for (const char *text : {"00A4040000", "0084000008", "80CA9F7F00"}) m_list.AddLine(text);
    SendMouse(m_list, QEvent::MouseButtonDblClick, RowCentre(1));
    SendMouse(m_list, QEvent::MouseButtonDblClick, QPoint(10, 150)); // below the last line
    EXPECT_EQ(received, QStringList({"0084000008", "80CA9F7F00"}));
    EXPECT_EQ(CResultList::kMsgResultLine, 0x464);
}

} // namespace
