// The host view: which panel it shows, where it puts it, how it scrolls;
// and the panel table's rules of choice by screen width.
#include "FrameFixture.h"

#include "ui/shell/CTolvaneView.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>

using namespace frame_test;

namespace {
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { TheSettings() = Settings{}; }

    // A view the size of a pane in a window of the given width.
    CTolvaneView &MakeView(int width = 1000, int height = 400) {
        m_view = std::make_unique<CTolvaneView>(testing_support::TestContext(), m_factory.Factory());
        m_view->resize(width, height);
        m_view->show();
        QApplication::processEvents();
        return *m_view;
    }
    LayoutPanel *Panel() const { return static_cast<LayoutPanel *>(m_view->Panel()); }

    testing_support::RecordingHost m_host;
    TestFactory m_factory;
    std::unique_ptr<CTolvaneView> m_view;
};

const QSize kPanelSize = DluToPixels(0, 0, kSmallTemplate.w, kSmallTemplate.h).size();
} // namespace

TEST_F(ViewTest, PanelIsPlacedByItsRule) {
    struct Case {
        PanelPlacement placement;
        QPoint expected; // for a 1000 x 400 view, the panel at (7, 9) in its template
    };
    const Case cases[] = {
        {PanelPlacement::Centred, {(1000 - kPanelSize.width()) / 2, 9}},
        {PanelPlacement::TemplatePosition, {7, 9}},
        {PanelPlacement::FillView, {0, 0}},
    };
    for (const Case &c : cases) {
        m_factory.panels[5] = {c.placement, 0, {7, 9}};
        CTolvaneView &view = MakeView();
        view.ShowPanel(5);
        ASSERT_NE(Panel(), nullptr);
        EXPECT_EQ(Panel()->pos(), c.expected) << int(c.placement);
        EXPECT_TRUE(Panel()->isVisible());
        if (c.placement == PanelPlacement::FillView) {
            EXPECT_EQ(Panel()->size(), view.viewport()->size());
            EXPECT_EQ(Panel()->layoutWidth, 1280); // the screen's width, not the view's
        } else {
            EXPECT_EQ(Panel()->size(), kPanelSize);
            EXPECT_EQ(Panel()->layoutWidth, -1);
        }
    }
}

TEST_F(ViewTest, FactoryIsAskedWithTheScreenWidth) {
    for (int width : {640, 800, 1280}) {
        m_host.screen = QSize(width, 768);
        MakeView().ShowPanel(3);
    }
    EXPECT_EQ(m_factory.screenWidths, (std::vector<int>{640, 800, 1280}));
}

TEST_F(ViewTest, SettingsPanelIsAlwaysCentred) {
    m_factory.panels[255] = {PanelPlacement::TemplatePosition, 0, {7, 9}};
    CTolvaneView &view = MakeView();
    view.ShowSettingsPanel();
    EXPECT_EQ(m_factory.asked, std::vector<int>{255});
    EXPECT_EQ(Panel()->pos(), QPoint((1000 - kPanelSize.width()) / 2, 9));
}

TEST_F(ViewTest, NewPanelReplacesAndDestroysTheOld) {
    m_factory.AllCodes();
    CTolvaneView &view = MakeView();
    view.ShowPanel(1);
    QPointer<CCardPanel> first = view.Panel();
    view.ShowPanel(2);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(view.PanelCode(), 2);
    view.ShowPanel(77); // no panel for this code
    EXPECT_EQ(view.Panel(), nullptr);
    EXPECT_EQ(view.ScrollSizes(), QSize(100, 100));
}

TEST_F(ViewTest, ScrollHeightIsThePanelsOnlyWhenTallerThanThePane) {
    struct Case {
        int reported;
        int scrollHeight;
    };
    // A 400 pixel high pane.
    const Case cases[] = {{0, 100}, {-5, 100}, {250, 100}, {400, 100}, {401, 401}, {900, 900}};
    for (const Case &c : cases) {
        m_factory.panels[1] = {PanelPlacement::Centred, c.reported, {}};
        CTolvaneView &view = MakeView(1000, 400);
        view.ShowPanel(1);
        EXPECT_EQ(view.ScrollSizes(), QSize(100, c.scrollHeight)) << c.reported;
        EXPECT_EQ(view.verticalScrollBar()->maximum(), std::max(0, c.scrollHeight - view.viewport()->height()))
            << c.reported;
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    }
}

TEST_F(ViewTest, ResizingComparesThePanelHeightWithTheNewPane) {
    m_factory.panels[1] = {PanelPlacement::Centred, 600, {}};
    CTolvaneView &view = MakeView(1000, 700);
    view.ShowPanel(1);
    EXPECT_EQ(view.ScrollSizes().height(), 100);
    view.resize(1000, 300);
    QApplication::processEvents();
    EXPECT_EQ(view.ScrollSizes().height(), 600);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
}

TEST_F(ViewTest, ScrollingMovesThePanelAndANewPanelStartsAtTheTop) {
    m_factory.panels[1] = {PanelPlacement::Centred, 1000, {0, 9}};
    m_factory.panels[2] = {PanelPlacement::Centred, 1000, {0, 9}};
    CTolvaneView &view = MakeView(1000, 300);
    view.ShowPanel(1);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    EXPECT_EQ(Panel()->y(), 9 - view.verticalScrollBar()->maximum());
    view.ShowPanel(2);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(Panel()->y(), 9);
}

