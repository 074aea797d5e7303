#include "ui/panels/iso15693/CSrf55vpDlg.h"

#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/iso15693/MemoryPages.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CardMemoryBytes.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

using namespace ids::srf55vp;

namespace {
constexpr int kAnswerSize = 256;
// A read-back that does not match what was written.
constexpr int kMismatch = 1;
} // namespace

CSrf55vpDlg::CSrf55vpDlg(bool large, QWidget *parent)
    : CCardPanel(Template156(), parent), m_bLarge(large), m_uids(*this, kUidRadios, kUidSlots) {}

CHexView *CSrf55vpDlg::View() const { return Item<CHexView>(kMemoryView); }
QScrollBar *CSrf55vpDlg::PageBar() const { return Item<QScrollBar>(kPageScroll); }

void CSrf55vpDlg::OnInitDialog() {
    m_uids.Initialise();
    for (int id : kByteColumn) {
        Hex(id)->setReadOnly(true);
        Hex(id)->SetByteLimit(1);
        ShowItem(id, false);
    }
    memory_pages::FitView(*View(), kBlockSize, *PageBar());
    View()->SetGeometry(kBlocksPerPage, kBlockSize);
    SetScrollHeight(View()->geometry().bottom() + 1 + 50);
    View()->Attach(m_memory);
    memory_pages::Blank(m_memory, Blocks() * kBlockSize, kBlockSize);
    QScrollBar *bar = PageBar();
    bar->setRange(0, Pages() - 1);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    connect(bar, &QScrollBar::valueChanged, this, &CSrf55vpDlg::OnPageChanged);
}

void CSrf55vpDlg::OnCommand(int id) {
    switch (id) {
    case kInventory: return m_uids.RunInventory();
    case kRead: return OnRead();
    case kWrite: return OnWrite();
    default: return;
    }
}

// The whole memory, block by block; one log line stands for all the reads.
// A failed read leaves the memory unknown, shown as zeros (its length
// kept): a part of the memory would pass for all of it.
void CSrf55vpDlg::OnRead() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray uid = m_uids.AddressedOrComplain();
    if (uid.isEmpty()) return;
    platform::WaitCursor wait;
    const auto *uid8 = reinterpret_cast<const unsigned char *>(uid.constData());
    QByteArray memory;
    for (int b = 0; b < Blocks(); ++b) {
        unsigned char data[kAnswerSize] = {};
        unsigned char length = 0;
        if (!op.call<&CReaderDriver::Srf55vp_Read>(CallLog::Never, kDev, uid8, static_cast<unsigned char>(b), data,
                                                    &length)) {
            m_memory.reset(m_memory.size());
            return;
        }
        memory.append(reinterpret_cast<const char *>(data), length);
    }
    op.record<&CReaderDriver::Srf55vp_Read>(0);
    memory_pages::ReadInto(m_memory, memory, kBlockSize);
    op.succeed(MsgId::SrfRead);
}

void CSrf55vpDlg::OnWrite() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray uid = m_uids.AddressedOrComplain();
    if (uid.isEmpty()) return;
    const auto edited = memory_pages::EditedRowsOrComplain(Context(), m_memory, kBlockSize);
    if (!edited) return;
    const auto [first, last] = *edited;
    for (int b = first; b <= last; ++b)
        if (!WriteAndCompare(op, uid, b)) return;
    op.succeed(MsgId::SrfWriteReread);
}

// The block goes to the label and is read back; a read-back of another
// length or with other bytes counts as a failure with status 1.
bool CSrf55vpDlg::WriteAndCompare(DeviceOp &op, const QByteArray &uid, int block) {
    const QByteArray data = MemoryBytes(m_memory, static_cast<std::size_t>(block) * kBlockSize, kBlockSize);
    unsigned char readBack[kAnswerSize] = {};
    auto length = static_cast<unsigned char>(data.size());
    int status = op.status<&CReaderDriver::Srf55vp_Write_Reread>(
        kDev, reinterpret_cast<const unsigned char *>(uid.constData()), static_cast<unsigned char>(block),
        reinterpret_cast<const unsigned char *>(data.constData()), readBack, &length);
    if (status == 0 && (length != kBlockSize || data.size() != kBlockSize ||
                        QByteArray(reinterpret_cast<const char *>(readBack), kBlockSize) != data))
        status = kMismatch;
    return op.record<&CReaderDriver::Srf55vp_Write_Reread>(status);
}

// A page change shows the page and redraws the block labels; the edits
// stay, so what was typed on another page is still written.
void CSrf55vpDlg::OnPageChanged(int page) {
    View()->GoToPage(page);
    update();
}

void CSrf55vpDlg::OnPaintExtra(QPainter &painter) {
    memory_pages::PaintLabels(painter, View()->geometry(), kBlockSize, View()->GetPage());
}
