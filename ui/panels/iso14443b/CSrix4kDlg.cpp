#include "ui/panels/iso14443b/CSrix4kDlg.h"

#include "ui/panels/iso14443a/MifareLogic.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

using namespace ids::srix4k;
using namespace stcard;

namespace {
const QColor kLitEdge{255, 255, 90};
const QColor kShadedEdge{128, 128, 128};
constexpr int kFieldMargins = 12; // a line edit's frame and text margins, both sides
} // namespace

CSrix4kDlg::CSrix4kDlg(QWidget *parent)
    : CStCardDlg(Template145(),
                 {kChipId, kLockReg, kBlockList, kSrix4kBlocks, kSrix4kBlockBytes, kSrix4kSystemBlock, kSrix4kLockByte, 0,
                  kSrix4kBlocks - 1, kSrix4kSystemBlock, kSystemBlock, kSrix4kOneWayBlocks},
                 parent) {}

void CSrix4kDlg::OnInitDialog() {
    CreateGrid();
    LayoutGrid();
    BindBlockFields();
    FillCombo(kBlockList, mifare::NumberedItems(0, kSrix4kBlocks));
    Hex(kLockReg)->SetByteLimit(kLockRegBytes);
    AddImageEntry(kWriteChangedUnitsButton, MsgId::WriteChangedBlocks);
}


// Page 0 is on view at first; the fields of page 1 exist from the start so
// that they keep what is read or typed while hidden.
void CSrix4kDlg::CreateGrid() {
    for (int block = 0; block < kSrix4kBlocks; ++block) {
        const unsigned hidden = PageOfBlock(block) == 0 ? kNone : kHidden;
        AddControl({BlockLabel(block), CtlKind::Static, 0, 0, 0, 0, "", kRight | hidden});
        SetDlgItemText(BlockLabel(block), QString::fromUtf8(CaptionText(kBlockLabelCaption, Language())).arg(block));
        AddControl({BlockField(block), CtlKind::HexEdit, 0, 0, 0, 0, "", hidden, kSrix4kBlockBytes});
    }
    for (int column = 0; column < kGridColumns; ++column)
        AddControl({ColumnHeader(column), CtlKind::Static, 0, 0, 0, 0, CaptionText(kColumnHeaderCaption, Language())});
}

// A block field shows all eight digits of its block: on a screen too narrow
// for that beside the left column, the grid goes under it.
GridGeometry CSrix4kDlg::Geometry() const {
    const QLineEdit *field = Hex(BlockField(0));
    const int digits = QFontMetrics(field->font()).horizontalAdvance(QString(2 * kSrix4kBlockBytes, QChar('0')));
    return GridGeometry(GetDlgItem(kChipIdLabel)->geometry(), rect(), digits + kFieldMargins,
                        GetDlgItem(kSystemBlock)->geometry().bottom() + 1);
}

// Both pages share the places of the grid; the panel then takes the height
// that ends below the tabs.
void CSrix4kDlg::LayoutGrid() {
    const GridGeometry grid = Geometry();
    for (int block = 0; block < kSrix4kBlocks; ++block) {
        GetDlgItem(BlockLabel(block))->setGeometry(grid.LabelRect(block));
        GetDlgItem(BlockField(block))->setGeometry(grid.FieldRect(block));
    }
    for (int column = 0; column < kGridColumns; ++column)
        GetDlgItem(ColumnHeader(column))->setGeometry(grid.HeaderRect(column));
    resize(width(), grid.PanelHeight());
    SetScrollHeight(grid.PanelHeight());
    update();
}

void CSrix4kDlg::LayoutForScreen(int) { LayoutGrid(); }

void CSrix4kDlg::OnCommand(int id) {
    switch (id) {
    case kRequest: return OnRequest();
    case kReadUid: return OnReadUid();
    case kRead: return OnReadAll<&CReaderDriver::rf_srix4k_readblock>();
    case kWrite: return OnWriteBlock<&CReaderDriver::rf_srix4k_writeblock, &CReaderDriver::rf_srix4k_readblock>();
    case kLock: return OnLock<&CReaderDriver::rf_srix4k_writelockreg, &CReaderDriver::rf_srix4k_readblock>();
    case kWriteChangedUnitsButton: return WriteChangedUnits(this, *this);
    default: return;
    }
}

UnitWritten CSrix4kDlg::WriteUnit(DeviceOp &op, const MemoryUnit &unit) {
    return WriteAndReadBack<&CReaderDriver::rf_srix4k_writeblock, &CReaderDriver::rf_srix4k_readblock,
                            &CReaderDriver::rf_srix4k_writelockreg>(op, unit);
}

void CSrix4kDlg::OnReadUid() {
    DeviceOp op(Context());
    if (!op.started()) return;
    unsigned char uid[reader::kAnswerBufferSize] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::rf_srix4k_getuid>(kDev, uid, &length)) return;
    Hex(kUid)->SetBytes(uid, length);
    op.succeed(MsgId::UidRead);
}

// A press on the tab of the other page turns the page; any press then
// goes on to the default handling.
void CSrix4kDlg::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        const GridGeometry grid = Geometry();
        const std::optional<int> page = grid.TabAt(event->position().toPoint());
        if (page && *page != m_nPage) {
            ShowPage(*page);
            update(grid.TabStrip());
        }
    }
    CStCardDlg::mousePressEvent(event);
}

void CSrix4kDlg::ShowPage(int page) {
    for (int block = 0; block < kSrix4kBlocks; ++block) {
        const bool shown = PageOfBlock(block) == page;
        ShowItem(BlockLabel(block), shown);
        ShowItem(BlockField(block), shown);
    }
    m_nPage = page;
}

QRect CSrix4kDlg::PaintedArea() const {
    const stcard::GridGeometry grid = Geometry();
    return grid.Frame().united(grid.TabStrip());
}

void CSrix4kDlg::OnPaintExtra(QPainter &painter) {
    const GridGeometry grid = Geometry();
    DrawOutline(painter, grid);
    painter.setPen(kPanelTextColour);
    for (int page = 0; page < kSrix4kPages; ++page)
        painter.drawText(grid.TabRect(page), Qt::AlignCenter | Qt::TextSingleLine, TabText(page, Language()));
}

// Lit from the top left: light top and left edges, grey right and bottom
// ones. The frame's bottom edge is the tabs' top; it is left open above the
// tab of the page on view, so that tab opens into the frame.
void CSrix4kDlg::DrawOutline(QPainter &painter, const GridGeometry &grid) const {
    const QRect f = grid.Frame();
    const int base = f.bottom() + 1;
    const QRect open = grid.TabRect(m_nPage);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kLitEdge, 1));
    painter.drawLine(f.left(), f.top(), f.right(), f.top());
    painter.drawLine(f.left(), f.top(), f.left(), base);
    painter.setPen(QPen(kShadedEdge, 1));
    painter.drawLine(f.right(), f.top(), f.right(), base);
    painter.drawLine(f.left(), base, open.left(), base);
    painter.drawLine(open.right(), base, f.right(), base);
    for (int page = 0; page < kSrix4kPages; ++page) {
        const QRect tab = grid.TabRect(page);
        painter.setPen(QPen(kLitEdge, 1));
        painter.drawLine(tab.left(), base, tab.left(), tab.bottom());
        painter.setPen(QPen(kShadedEdge, 1));
        painter.drawLine(tab.left(), tab.bottom(), tab.right(), tab.bottom());
        painter.drawLine(tab.right(), base, tab.right(), tab.bottom());
    }
}
