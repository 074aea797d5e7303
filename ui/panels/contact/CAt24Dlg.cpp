#include "ui/panels/contact/CAt24Dlg.h"

#include "app/ReaderDriver.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CardTypes.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"
#include "ui/shell/ShellContext.h"

#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

using namespace ids::at24;

namespace {
// The group of controls sits this far left of the panel's centre, leaving
// room for the row addresses drawn left of the view.
constexpr int kLeftOfCentre = 70;
constexpr int kBottomMargin = 50;
constexpr int kBarGap = 3;
constexpr int kButtonGap = 14;
} // namespace

CAt24Dlg::CAt24Dlg(int cardCode, QWidget *parent)
    : CCardPanel(Template150(), parent),
      m_bKnownCard(at24::GeometryOf(cardCode).has_value()), m_geometry(at24::GeometryOf(cardCode).value_or(at24::CardGeometry{})) {}

bool CAt24Dlg::ServesItsCard() const { return m_bKnownCard; }

CHexView *CAt24Dlg::View() const { return Item<CHexView>(kHexView); }
QScrollBar *CAt24Dlg::PageBar() const { return Item<QScrollBar>(kPageBar); }

void CAt24Dlg::OnInitDialog() {
    View()->Attach(m_memory);
    View()->SetGeometry(16, at24::kBytesPerRow);
    View()->SetBold(true);
    SetCardType();
    LayOut();
}


// The view shows the whole card, zeros (nothing known) until the first
// read; the scroll bar picks the page and is not needed when the card fits
// on one page.
void CAt24Dlg::SetCardType() {
    View()->SetGeometry(m_geometry.visibleRows, at24::kBytesPerRow);
    m_memory.reset(m_geometry.capacity);
    if (m_geometry.pages() <= 1) {
        ShowItem(kPageBar, false);
        return;
    }
    PageBar()->setRange(0, m_geometry.pages() - 1);
    PageBar()->setSingleStep(1);
    PageBar()->setPageStep(1);
    PageBar()->setValue(0);
}

// The buttons, the view and the scroll bar move together, centred and then
// shifted left; the AT24C01's eight rows take half the height.
void CAt24Dlg::LayOut() {
    const int ids[] = {kReadCard, kWriteCard, kHexView, kPageBar};
    FitViewToItsFont();
    if (m_geometry.visibleRows < 16) {
        for (int id : {kHexView, kPageBar}) {
            QWidget *w = GetDlgItem(id);
            w->resize(w->width(), w->height() / 2);
        }
    }
    PlaceButtonsBelowView();
    QRect group;
    for (int id : ids) group |= GetDlgItem(id)->geometry();
    const int dx = (width() - group.width()) / 2 - group.left() - kLeftOfCentre;
    for (int id : ids) GetDlgItem(id)->move(GetDlgItem(id)->pos() + QPoint(dx, 0));
    SetScrollHeight(GetDlgItem(kPageBar)->geometry().bottom() + 1 + kBottomMargin);
}

// The view takes the size at which sixteen rows of sixteen bytes fill it in
// its font, so the row addresses line up; the scroll bar stands beside it.
void CAt24Dlg::FitViewToItsFont() {
    // The page bar is the view's one scroll bar; the addresses beside the
    // rows follow it.
    View()->ShowPagesOnly(m_geometry.pages() > 1 ? PageBar() : nullptr);
    QWidget *view = GetDlgItem(kHexView);
    view->resize(HexViewSizeFor(*View(), 16));
    const QRect v = view->geometry();
    QWidget *bar = GetDlgItem(kPageBar);
    bar->setGeometry(v.right() + 1 + kBarGap, v.top(), bar->width(), v.height());
}

void CAt24Dlg::PlaceButtonsBelowView() {
    const int top = GetDlgItem(kHexView)->geometry().bottom() + 1 + kButtonGap;
    for (int id : {kReadCard, kWriteCard}) GetDlgItem(id)->move(GetDlgItem(id)->x(), top);
}

HexViewLabelLayout CAt24Dlg::LabelLayout() const {
    HexViewLabelLayout layout;
    layout.view = GetDlgItem(kHexView)->geometry();
    layout.rows = m_geometry.visibleRows;
    layout.widthMargin = 9;
    layout.heightMargin = m_geometry.visibleRows < 16 ? 3 : 6;
    layout.addressWidth = 40;
    layout.addressDigits = 4;
    layout.firstAddress = View()->GetPage() * m_geometry.pageSize();
    layout.rowRects = RowRectsOf(*View(), layout.rows);
    return layout;
}

void CAt24Dlg::OnPaintExtra(QPainter &painter) { DrawHexViewLabels(painter, LabelLayout()); }

void CAt24Dlg::OnCommand(int id) {
    switch (id) {
    case kReadCard: return OnReadCard();
    case kWriteCard: return OnWriteCard();
    default: return;
    }
}

void CAt24Dlg::OnSelChange(int id) {
    if (id == kPageBar) OnPageChange();
}

// The card is read whole, 128 bytes per call; a failed call leaves the view
// as it was, so nothing of a partial image is ever shown.
void CAt24Dlg::OnReadCard() {
    DeviceOp op(Context());
    if (!op.started()) return;
    if (!reader::PowerContactCard(op)) return;
    const int capacity = m_geometry.capacity;
    std::unique_ptr<unsigned char[]> image(new (std::nothrow) unsigned char[capacity]);
    if (!image) {
        ReportErrorText(Msg(MsgId::NoMemory));
        return;
    }
    for (int k = 0; k < m_geometry.readChunks(); ++k) {
        unsigned char chunk[at24::kChunk] = {};
        if (!op.call<&CReaderDriver::AT24_read>(kDev, at24::kChunk * k, at24::kChunk, chunk)) return;
        std::memcpy(image.get() + at24::kChunk * k, chunk, at24::kChunk);
    }
    m_memory.setRead(0, image.get(), capacity);
    op.succeed(MsgId::Ok);
}

// The card memory's changed bytes go to the card, from the first to the
// last (the unchanged ones between with them). After a failed chunk the
// changes stay, so pressing Write again repeats the whole range.
void CAt24Dlg::OnWriteCard() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const CCardMemory::Range span = m_memory.changedSpan();
    if (span.length == 0) {
        ReportErrorText(Msg(MsgId::NoChangedData));
        return;
    }
    if (!reader::PowerContactCard(op)) return;
    const std::vector<uint8_t> edited = m_memory.bytes(span.offset, span.length);
    for (const at24::WriteChunk &c : at24::WriteChunks(static_cast<int>(span.offset), static_cast<int>(edited.size())))
        if (!op.call<&CReaderDriver::AT24_write>(kDev, c.address, c.length, edited.data() + c.offset)) return;
    m_memory.clearChanges();
    op.succeed(MsgId::Ok);
}

// Edits made before a page change are dropped from the next write.
void CAt24Dlg::OnPageChange() {
    const int page = PageBar()->value();
    if (page < 0 || page >= m_geometry.pages()) return;
    View()->GoToPage(page);
    m_memory.clearChanges();
    update();
}
