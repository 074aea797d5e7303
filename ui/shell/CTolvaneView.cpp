#include "ui/shell/CTolvaneView.h"

#include "app/Settings.h"
#include "platform/Host.h"
#include "ui/shell/Background.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CPanelState.h"
#include "ui/shell/CardTypes.h"

#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int kMinimumScroll = 100;
}

CTolvaneView::CTolvaneView(CShellContext &context, PanelFactory factory, QWidget *parent)
    : QAbstractScrollArea(parent), m_context(context), m_factory(std::move(factory)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetScrollSizes(kMinimumScroll, kMinimumScroll);
}

// The panel saves what it keeps when its window goes, before the view does.
CTolvaneView::~CTolvaneView() { DestroyPanel(); }

void CTolvaneView::ShowPanel(int code) { ReplacePanel(code, false); }

void CTolvaneView::ShowSettingsPanel() { ReplacePanel(kSettingsCardType, true); }

void CTolvaneView::ReloadPanel() {
    if (m_panel == nullptr) return;
    const CPanelState state = CPanelState::Capture(*m_panel);
    const int scrolled = verticalScrollBar()->value();
    ReplacePanel(m_code, m_code == kSettingsCardType);
    if (m_panel == nullptr) return;
    state.RestoreInto(*m_panel);
    verticalScrollBar()->setValue(scrolled);
}

void CTolvaneView::ReplacePanel(int code, bool alwaysCentred) {
    verticalScrollBar()->setValue(0);
    DestroyPanel();
    m_code = code;
    const int screenWidth = platform::host().screenSize().width();
    PanelChoice choice = m_factory ? m_factory(code, screenWidth, viewport()) : PanelChoice{};
    if (choice.panel) {
        m_panel = choice.panel;
        m_panel->setParent(viewport());
        if (m_panel->Create(m_context)) {
            PlacePanel(alwaysCentred ? PanelPlacement::Centred : choice.placement, screenWidth);
            m_panel->show();
        } else {
            DestroyPanel(); // no template: nothing to show
        }
    }
    UpdateScrollSizes();
    viewport()->update();
}

void CTolvaneView::DestroyPanel() {
    delete m_panel;
    m_panel = nullptr;
}

void CTolvaneView::PlacePanel(PanelPlacement placement, int screenWidth) {
    switch (placement) {
    case PanelPlacement::Centred: {
        // Centred on the main window's width, at its template's height. A
        // panel wider than the window starts at the left edge.
        const int x = std::max(0, (window()->width() - m_panel->width()) / 2);
        m_panel->move(x, m_panel->y());
        break;
    }
    case PanelPlacement::FillView:
        m_panel->setGeometry(viewport()->rect());
        m_panel->LayoutForScreen(screenWidth);
        m_panel->PlaceImageEntries();
        break;
    case PanelPlacement::TemplatePosition:
        break;
    }
    m_panelTop = m_panel->y();
}

// Width 100 and the panel's height, or 100 when there is no panel, when it
// reports no height, or when it fits in the pane.
void CTolvaneView::UpdateScrollSizes() {
    int height = m_panel ? m_panel->ScrollHeight() : 0;
    if (height < 1 || height <= viewport()->height()) height = kMinimumScroll;
    SetScrollSizes(kMinimumScroll, height);
}

void CTolvaneView::SetScrollSizes(int width, int height) {
    m_scrollSize = QSize(width, height);
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, width - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setRange(0, std::max(0, height - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 10));
}

void CTolvaneView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_panel) UpdateScrollSizes();
    else SetScrollSizes(m_scrollSize.width(), m_scrollSize.height());
}

void CTolvaneView::scrollContentsBy(int, int) {
    if (m_panel) m_panel->move(m_panel->x(), m_panelTop - verticalScrollBar()->value());
    viewport()->update();
}

// The background stays put while the panel scrolls over it; the picture is
// loaded again each time, so a new choice shows at the next repaint.
void CTolvaneView::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    m_background = LoadBackgroundPicture(static_cast<int>(TheSettings().CurBitmap));
    if (!TileBackground(painter, viewport()->rect(), m_background))
        painter.fillRect(viewport()->rect(), palette().window());
}
